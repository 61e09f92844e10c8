#pragma once

#include "platform/core/math.h"

#include <vector>

namespace sl {

// The test track ("TestTrack"): a closed street circuit with kerbs and barriers, a waypoint chain under
// "WayPoint Container", the player's car on the grid and AI cars behind it.
struct TestTrackOptions {
    int aiCars = 2;
    bool visuals = true;  // buildings, trees, kerbs and the cars' bodies; off for benchmarks
    bool playerCar = true;
};
void BuildTestTrack(const TestTrackOptions& options);

// The circuit's centre line, closed (the last point joins the first), in driving order.
std::vector<Vector3> TestTrackCentreLine();
inline constexpr float kTestTrackRoadWidth = 14.0f;
// Distance from the centre line to the face of each barrier.
inline constexpr float kTestTrackBarrierOffset = kTestTrackRoadWidth * 0.5f + 2.5f;

}  // namespace sl
