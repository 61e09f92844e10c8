#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class Transform;

// A car's progress along the track's waypoint chain: the transforms under "WayPoint Container" in
// hierarchy order. The player's car and the opponent's both follow it; each frame the car counts the
// waypoint it drives to as reached once it is within `dist` (measured flat, at the car's own height),
// and measures how far it has turned away from the direction of the last waypoint it passed.
class WaypointTracker : public Component {
    SL_COMPONENT(WaypointTracker)
public:
    Ref<GameObject> waypointContainer;
    std::vector<Ref<Transform>> waypoints;
    int currentWaypoint = 0;  // the waypoint driven to
    Ref<Transform> wayPoint;  // the reference waypoint: the one before currentWaypoint (entry 0 at first)
    int myWayPoint = 0;       // waypoints reached so far; never wraps
    float dist = 5;
    int MaxAngle = 90;
    int angle = 0;

    // Reads the chain under "WayPoint Container" (its descendants, without the container itself).
    void ReadWaypoints();
    // One frame of following; returns the distance to the target waypoint (0 without a chain).
    float FollowWaypoints();
    // Measures `angle` against the reference waypoint; whether the car faces the wrong way.
    bool MeasureWrongWay();
    // Puts the car at the reference waypoint's position and rotation.
    void PutAtWayPoint();

    // The angle in whole degrees between two directions, truncated (0 when either has no length).
    static int AngleBetween(Vector3 a, Vector3 b);
};

}  // namespace sl
