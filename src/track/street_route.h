#pragma once

#include "platform/core/math.h"

#include <vector>

namespace sl {

// One sample of a street course's centre line: where it is, which way the road runs, its right-hand
// side, and how far along the course it lies (metres from the grid).
struct TrackFrame {
    Vector3 pos, dir, right;
    float along = 0;
};

// A closed course through `controlPoints` (driven in their order, the first one at the grid), smoothed
// through every point and sampled about every `spacing` metres. The last frame joins the first.
std::vector<TrackFrame> SmoothRoute(const std::vector<Vector3>& controlPoints, float spacing = 3.0f);

// The length of a closed route in metres.
float RouteLength(const std::vector<TrackFrame>& route);

// The frame nearest `along` metres from the grid (wrapping round the loop).
const TrackFrame& FrameAt(const std::vector<TrackFrame>& route, float along);

// The shortest flat distance from `p` to the route's centre line.
float DistanceToRoute(const std::vector<TrackFrame>& route, Vector3 p);

}  // namespace sl
