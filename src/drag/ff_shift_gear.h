#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class MeterScript;
class FF_DragCarController;

// The gear-shift button of a drag race.
class FF_ShiftGear : public Component {
    SL_COMPONENT(FF_ShiftGear)
public:
    int currentGear = 1;
    Ref<MeterScript> myMeter;
    float shiftDelay = 0.3f;  // how long the button stays dead after a shift, seconds
    int MaxGears = 5;
    Ref<FF_DragCarController> Player;
    bool Notclicable = false;

    void Start() override;
    void OnClick();

private:
    Sequence DeadTime();
};

}  // namespace sl
