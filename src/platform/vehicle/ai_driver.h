#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class CarController;
class Transform;

// Drives the CarController on its object like a player would: along the track's waypoint chain (the
// transforms under "WayPoint Container", in hierarchy order, looping), braking ahead of corners so that it
// arrives at a speed the tyres can hold, never above the car's maximum speed. When blocked it backs out
// and tries again, and when it cannot get free (or lies on its roof) it puts itself back on the road at
// the last waypoint. With a chase target set (police) it hunts that car instead.
class AiDriver : public Component {
    SL_COMPONENT(AiDriver)
public:
    std::string waypointContainerName = "WayPoint Container";
    float reachDistance = 6.0f;   // m: a waypoint this close counts as passed
    float corneringGrip = 9.0f;   // m/s^2 of sideways acceleration it plans corners for
    float brakingDecel = 7.5f;    // m/s^2 it plans braking with
    float speedFactor = 1.0f;     // share of the car's maximum speed it aims for
    Ref<GameObject> chaseTarget;  // when set, hunt this car instead of following the waypoints

    // Progress along the chain.
    int currentWaypoint = 0;  // index of the waypoint driven to
    int waypointsPassed = 0;  // grows without wrapping
    int lapsCompleted = 0;    // times it passed the first waypoint after all the others
    int recoveries = 0;       // times it put itself back on the road

    void ChaseTarget(GameObject* target) { chaseTarget = Ref<GameObject>(target); }
    void StopChasing() { chaseTarget.Reset(); }
    // The chain as it was read (read again when the container changes).
    const std::vector<Transform*>& Waypoints();
    // Speed it is aiming for now, km/h.
    float targetSpeed = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void ReadWaypoints();
    void PickNearestWaypoint();
    void FollowWaypoints(CarController& car, float dt);
    void Chase(CarController& car, GameObject& target, float dt);
    bool Recover(CarController& car, float dt, float& throttle, float& brake, float& steer);
    Vector3 PointAhead(Vector3 from, float distance, int& segmentEnd) const;
    float CornerSpeedLimit(Vector3 carPos, float speedMs) const;
    float SteerTowards(const CarController& car, Vector3 point) const;
    // Moves the aim point to pass a car ahead and lowers the speed when one is close; returns the speed.
    float AvoidTraffic(const CarController& car, Vector3& aim, float allowed) const;
    void PutBackOnRoad(CarController& car);

    std::vector<Transform*> waypoints_;
    std::vector<Ref<Transform>> waypointRefs_;
    float stuckTime_ = 0, reverseTime_ = 0, flippedTime_ = 0;
    int tries_ = 0;
    int lastProgress_ = 0;
    bool reversing_ = false;
    float reverseSteer_ = 0;
};

}  // namespace sl
