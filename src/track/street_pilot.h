#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class Transform;
class NosButton;
class CarReset;

// A scripted driver for the player's street car, for tests, benchmarks and the balancing simulator.
// It drives as a player with a gamepad would: the left stick steers towards a point ahead on the
// waypoint chain, the triggers hold the speed the next corners allow, the nitro fires on straights
// and the reset button is pressed when the car is stuck. It never touches the car's physics itself.
class StreetPilot : public Component {
    SL_COMPONENT(StreetPilot)
public:
    float corneringGrip = 8.5f;  // m/s^2 of sideways grip it trusts in corners
    float brakingDecel = 8.0f;   // m/s^2 it plans to brake with
    float steerGain = 1.6f;      // stick per unit of heading error over the lock
    bool useNitro = true;
    Ref<GameObject> car;  // the player's car
    Ref<NosButton> nosButton;
    Ref<CarReset> resetButton;
    int resets = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ReadChain();
    float CornerSpeed(Vector3 from, float speed) const;
    Vector3 Aim(Vector3 from, float ahead) const;
    std::vector<Ref<Transform>> chain_;
    size_t next_ = 0;
    float stuck_ = 0;
};

}  // namespace sl
