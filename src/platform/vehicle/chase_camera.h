#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {

// Follows a car from behind and above, on the object that carries the scene's Camera. It trails
// smoothly, looks further ahead and widens the view as the car speeds up, and never ends up below the
// road or behind a wall: it is pulled in front of whatever stands between it and the car.
class ChaseCamera : public Component {
    SL_COMPONENT(ChaseCamera)
public:
    Ref<GameObject> target;            // the followed car
    float distance = 6.2f;             // m behind the car
    float height = 2.3f;               // m above its road level
    float lookHeight = 1.0f;           // the point looked at, above the car's origin
    float smoothTime = 0.12f;          // s: how closely the position follows
    float rotationSmoothTime = 0.25f;  // s: how quickly it swings round behind the car
    float lookAheadTime = 0.35f;       // s of the car's velocity added to the look point
    float maxLookAhead = 12.0f;        // m
    float minClearance = 0.45f;        // m above the road at least
    float baseFieldOfView = 60.0f;
    float speedFieldOfView = 14.0f;  // added at 200 km/h

    void SetTarget(GameObject* car);
    // Jumps straight to its place behind the car (a new target, a reset).
    void Snap();

    void Start() override;
    void LateUpdate() override;

private:
    void Place(float dt, bool snap);
    float heading_ = 0;  // degrees, the direction it looks from
    bool placed_ = false;
};

}  // namespace sl
