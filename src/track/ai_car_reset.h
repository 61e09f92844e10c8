#pragma once

#include "platform/core/sequence.h"
#include "track/waypoint_tracker.h"

namespace sl {

// The opponent's own recovery: once the race has released it, a car that has not moved to another
// whole-metre position in 3 seconds, or that has faced the wrong way for 2 seconds, is put back on the
// road at the last waypoint it passed.
class AiCarReset : public WaypointTracker {
    SL_COMPONENT(AiCarReset)
public:
    int resets = 0;  // how often it was put back

    void Start() override;
    void Update() override;
    // Puts the car at the reference waypoint and watches it afresh from there.
    void ResetAICar();

private:
    Sequence StuckWatch(float delay);
    Sequence WrongWayReset();
    bool wrongWayPending_ = false;
};

}  // namespace sl
