/*
 * Turns a few control points into an evenly sampled closed centre line, then answers length and
 * position queries on it. SmoothRoute lays down frames whose `along` starts at 0 and grows in
 * order, which lets FrameAt use a binary search. The stretch from the last frame back to the first
 * is in no frame's `along`, so RouteLength adds it.
 */
#include "track/street_route.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

std::vector<TrackFrame> SmoothRoute(const std::vector<Vector3>& cp, float spacing) {
    std::vector<TrackFrame> out;
    const size_t n = cp.size();
    if (n < 3) return out;
    // A dense curve first, then even steps along it.
    std::vector<Vector3> dense;
    constexpr int kSteps = 40;
    for (size_t i = 0; i < n; ++i)
        for (int s = 0; s < kSteps; ++s)
            dense.push_back(CatmullRom(cp[(i + n - 1) % n], cp[i], cp[(i + 1) % n], cp[(i + 2) % n],
                                       static_cast<float>(s) / kSteps));
    std::vector<Vector3> even{dense[0]};
    float carried = 0;
    for (size_t i = 1; i <= dense.size(); ++i) {
        const Vector3 a = dense[i - 1], b = dense[i % dense.size()];
        float seg = Vector3::Distance(a, b);
        // How far into this segment the next sample lies: with spacing 3, 2 m carried and a 5 m
        // segment, samples fall at 1 and 4 m and 1 m is carried on.
        float at = spacing - carried;
        while (at <= seg) {
            even.push_back(Vector3::Lerp(a, b, at / seg));
            at += spacing;
        }
        carried = seg - (at - spacing);
    }
    if (even.size() > 2 && Vector3::Distance(even.back(), even.front()) < spacing * 0.5f) even.pop_back();
    const size_t m = even.size();
    out.resize(m);
    float along = 0;
    for (size_t i = 0; i < m; ++i) {
        const Vector3 d = (even[(i + 1) % m] - even[(i + m - 1) % m]).Normalized();
        if (i > 0) along += Vector3::Distance(even[i - 1], even[i]);
        out[i] = {even[i], d, Vector3::Cross(Vector3::Up(), d).Normalized(), along};
    }
    return out;
}

float RouteLength(const std::vector<TrackFrame>& route) {
    if (route.empty()) return 0;
    return route.back().along + Vector3::Distance(route.back().pos, route.front().pos);
}

const TrackFrame& FrameAt(const std::vector<TrackFrame>& route, float along) {
    const float length = RouteLength(route);
    float a = std::fmod(along, length);
    if (a < 0) a += length;
    // Picks the first frame at or past `a`; beyond the last frame it stays on that one and does
    // not wrap to the first.
    auto it = std::lower_bound(route.begin(), route.end(), a, [](const TrackFrame& f, float v) { return f.along < v; });
    return it == route.end() ? route.back() : *it;
}

float DistanceToRoute(const std::vector<TrackFrame>& route, Vector3 p) {
    float best = 1e30f;
    const Vector3 flat{p.x, 0, p.z};
    for (const TrackFrame& f : route) best = std::min(best, Vector3::Distance(flat, Vector3{f.pos.x, 0, f.pos.z}));
    return best;
}

}  // namespace sl
