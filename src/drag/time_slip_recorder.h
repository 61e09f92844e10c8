#pragma once

#include "drag/shift_bands.h"
#include "drag/time_slip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sl {

class FF_DragCarController;
class FF_DragAIController;
class FinishLine;
class MeterScript;

// Watches a drag run from the green light to the line and writes its time slip. It only reads: the
// cars move, shift and burn their nitro by themselves, the meter tells it each grade as it is given,
// and nothing here draws a random number. It runs its fixed step after the cars', so every step it
// sees where their motion has just put them.
class TimeSlipRecorder : public Component {
    SL_COMPONENT(TimeSlipRecorder)
public:
    std::string CarName;  // filled at the green from the active car
    std::string Strip;
    std::vector<Ref<GameObject>> PlayerCars;  // the active one races
    std::vector<Ref<GameObject>> EnemyCars;
    Ref<MeterScript> Meter;
    Ref<Transform> Finish;
    Ref<FinishLine> Line;
    bool Recording = false;  // from the green until the slip is complete
    bool Complete = false;   // the player's car has crossed the line

    // Called once the slip has its player's figures, and again when the rival's time at the line is
    // known (a rival behind crosses later).
    std::function<void(const TimeSlip&)> onSlip;

    // The green light: the clock starts and both cars' start lines are taken where they stand.
    void Green();
    // A grade just given by the meter, with the meter's value when it was judged.
    void NoteGrade(bool launch, shiftbands::Grade grade, float meterValue);

    void FixedUpdate() override;

    const TimeSlip& Slip() const { return slip_; }

private:
    // One car's run along its lane as the slip measures it.
    struct Lane {
        Vector3 start;
        Vector3 forward;
        std::vector<std::pair<float, float>> path;  // (seconds from the green, metres) of each free step
        float speed = 0;                            // m/s over the last free step
        bool moving = false;
        bool done = false;
        float atLine = -1;  // seconds from the green
        float Covered() const { return path.empty() ? 0 : path.back().second; }
        // Where the car was at `t`, between two steps or on from the last one at its speed.
        float CoveredAt(float t) const;
        // When it reaches `length`, on from the last free step at its speed.
        float ReachesAt(float length) const;
    };
    FF_DragCarController* ActivePlayer() const;
    FF_DragAIController* ActiveEnemy() const;
    static float Along(const Lane& lane, const Vector3& p);
    static void Advance(Lane& lane, const Transform& car, float stepEnd, float dt);
    void StepPlayer(FF_DragCarController& car, float stepStart, float dt);
    void StepRival(FF_DragAIController& car, float stepStart, float dt);
    void Cross(float from, float to, float stepStart, float dt, float speed);
    void PlayerAtLine(FF_DragCarController& car);
    void Sample(float speed);
    void Margin();

    TimeSlip slip_;
    Lane me_;
    Lane rival_;
    float clock_ = 0;
    float nextSample_ = 0;
    bool nitroSeen_ = false;
    float lastSpeed_ = 0;  // the car's own speed after the last step
};

}  // namespace sl
