#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class Label;

// The race clock: started at the launch, shows the elapsed time as "mm:ss:t" and, when a street finish
// stops it, records the time in the profile.
class RaceTimer : public Component {
    SL_COMPONENT(RaceTimer)
public:
    Ref<Label> myTimerLabel;
    bool start = false;
    float starttime = 0;  // scaled game time at the start
    float timecount = 0;  // elapsed seconds
    int min = 0;
    int sec = 0;
    int fraction = 0;     // tenths of a second
    int TimeMiliSec = 0;  // elapsed milliseconds, truncated
    std::string timeCounter;

    void FixedUpdate() override;

    void StartNow();
    void StopTimer();
    // Shows `t` seconds of race time on the clock.
    void Show(float t);
};

}  // namespace sl
