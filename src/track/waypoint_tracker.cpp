/*
 * Follows a chain of waypoints in a loop and keeps a reference waypoint behind the target, used
 * both to judge the heading and to put the car back. ReadWaypoints has to run first, as it fills
 * the chain and picks the reference; without a reference MeasureWrongWay returns false and
 * PutAtWayPoint does nothing. FollowWaypoints then moves the target on by at most one waypoint per
 * call.
 */
#include "track/waypoint_tracker.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
void Collect(GameObject* node, std::vector<Ref<Transform>>& out) {
    for (GameObject* child : node->Children()) {
        out.emplace_back(child->transform());
        Collect(child, out);
    }
}
}  // namespace

void WaypointTracker::ReadWaypoints() {
    waypointContainer = Find("WayPoint Container");
    waypoints.clear();
    if (waypointContainer) Collect(waypointContainer.Get(), waypoints);
    // An index too large for the chain just read is pulled back to its last entry; an empty chain
    // gives 0.
    currentWaypoint = std::clamp(currentWaypoint, 0, std::max(0, static_cast<int>(waypoints.size()) - 1));
    if (!waypoints.empty()) wayPoint = waypoints[currentWaypoint > 0 ? currentWaypoint - 1 : 0];
}

float WaypointTracker::FollowWaypoints() {
    if (waypoints.empty()) return 0;
    Transform* target = waypoints[currentWaypoint].Get();
    if (!target) return 0;
    Vector3 point = target->position();
    point.y = transform()->position().y;
    const float d = transform()->InverseTransformPoint(point).Length();
    // Set before the advance below, so the reference moves on one call after a waypoint is
    // reached. When the target has wrapped to 0, the reference is entry 0 and not the last one.
    wayPoint = waypoints[currentWaypoint > 0 ? currentWaypoint - 1 : 0];
    if (d < dist) {
        ++currentWaypoint;
        ++myWayPoint;
        if (currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    }
    return d;
}

int WaypointTracker::AngleBetween(Vector3 a, Vector3 b) {
    const float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return 0;
    const float c = std::clamp(Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    // Truncation matters at the limit: 90.9 degrees becomes 90, which does not exceed a MaxAngle
    // of 90.
    return static_cast<int>(std::acos(c) * kRad2Deg);
}

bool WaypointTracker::MeasureWrongWay() {
    Transform* ref = wayPoint.Get();
    if (!ref) return false;
    angle = AngleBetween(ref->forward(), transform()->forward());
    return angle > MaxAngle;
}

void WaypointTracker::PutAtWayPoint() {
    Transform* ref = wayPoint.Get();
    if (!ref) return;
    if (auto* car = GetComponent<CarController>()) {
        car->ResetTo(ref->position(), ref->rotation());
    } else {
        transform()->SetPosition(ref->position());
        transform()->SetRotation(ref->rotation());
    }
}

SL_REGISTER(WaypointTracker)
void WaypointTracker::Reflect(ClassInfo<WaypointTracker>& c) {
    using T = WaypointTracker;
    c.Name("WaypointTracker")
        .Field("waypointContainer", &T::waypointContainer)
        .Field("currentWaypoint", &T::currentWaypoint)
        .Field("wayPoint", &T::wayPoint)
        .Field("myWayPoint", &T::myWayPoint)
        .Field("dist", &T::dist)
        .Field("MaxAngle", &T::MaxAngle)
        .Field("angle", &T::angle);
}

}  // namespace sl
