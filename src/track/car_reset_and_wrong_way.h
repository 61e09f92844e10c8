#pragma once

#include "platform/core/sequence.h"
#include "track/waypoint_tracker.h"

namespace sl {

// The player's car on a street track: follows its progress along the waypoint chain, shows the
// wrong-way sign while the car points away from the road's direction, feeds the progress percentage,
// and puts the car back on the road at the last waypoint when the reset button asks ("ResetCar"),
// at most once every 4 seconds.
class CarResetAndWrongWay : public WaypointTracker {
    SL_COMPONENT(CarResetAndWrongWay)
public:
    Ref<GameObject> WrongWayHUD;
    bool reset = true;
    int mag = 0;

    void Start() override;
    void Update() override;
    void ResetCar();

private:
    Sequence AllowReset();
};

}  // namespace sl
