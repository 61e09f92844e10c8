#pragma once

#include "drag/time_slip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class Label;

// The "TIME SLIP" view of the drag finish menu: a printed slip of the run's figures beside a trace of
// revs and speed over time with the shift points marked, and the line under the finish title that
// says why a lost run was lost.
class TimeSlipView : public Component {
    SL_COMPONENT(TimeSlipView)
public:
    Ref<GameObject> Card;                    // the whole view, hidden until opened
    Ref<GameObject> Button;                  // the finish menu's "TIME SLIP", shown once there is a slip
    Ref<Label> WhyLine;                      // on the finish menu
    Ref<Label> Result;                       // at the foot of the slip: won or lost, and by how much
    Ref<Label> SlipWhy;                      // under it, on a loss: why
    Ref<GameObject> Plot;                    // the trace's drawing area
    std::vector<Ref<Label>> Values;          // the slip's figures, in the order of SlipRowNames()
    std::vector<Ref<GameObject>> GradeRows;  // one per launch or shift, each with "Caption" and "Value"
    bool useMiles = false;

    static const std::vector<const char*>& SlipRowNames();

    void SetSlip(const TimeSlip& slip);
    void Open();
    void Close();
    bool HasSlip() const { return has_; }
    const TimeSlip& Slip() const { return slip_; }

private:
    void FillRows();
    void DrawTrace();

    TimeSlip slip_;
    bool has_ = false;
    bool drawn_ = false;
};

}  // namespace sl
