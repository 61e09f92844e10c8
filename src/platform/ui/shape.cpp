/*
 * Builds and cuts the point lists that sprites are drawn from. RoundedRect makes a convex outline,
 * FillPolygon reduces it to the share a fill amount shows, and Area measures a polygon. Straight
 * fills go through ClipConvex, while radial ones are assembled from the centre, two ray hits and
 * the outline points between them. The functions share no state, and the last point of a polygon
 * joins its first, so no closing point is stored.
 */
#include "platform/ui/shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl::shape {

std::vector<Vector2> RoundedRect(const UiRect& r, float radius, int segments) {
    segments = std::max(segments, 1);
    // The fabs calls keep the upper bound from going negative for a rectangle of negative size, as
    // std::clamp requires low <= high.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(std::fabs(r.width), std::fabs(r.height)));
    // Corner centres and the angle (screen degrees, 0 = +x, growing clockwise as y is down) each arc starts at.
    const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                                {r.xMax() - radius, r.y + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius}};
    const float starts[4] = {180, 270, 0, 90};
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (int c = 0; c < 4; ++c) {
        // Both ends of an arc are emitted, so the count does not depend on the radius: at radius 0
        // a corner is segments + 1 equal points.
        for (int i = 0; i <= segments; ++i) {
            float a = (starts[c] + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    return out;
}

std::vector<Vector2> ClipConvex(const std::vector<Vector2>& poly, Vector2 n, float offset) {
    std::vector<Vector2> out;
    if (poly.empty()) return out;
    out.reserve(poly.size() + 2);
    auto side = [&](Vector2 p) { return n.x * p.x + n.y * p.y - offset; };
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float sa = side(a), sb = side(b);
        // A point exactly on the line is kept here, and the strict signs below then skip its
        // edges, so it is not added twice.
        if (sa <= 0) out.push_back(a);
        if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
            // The signed distances give the crossing's share of the edge: sa = -3 and sb = 1 give
            // t = 0.75.
            float t = sa / (sa - sb);
            out.push_back(a + (b - a) * t);
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

namespace {
// Where a ray from `c` along `dir` leaves the convex outline around it.
Vector2 RayHit(const std::vector<Vector2>& outline, Vector2 c, Vector2 dir) {
    // Solves c + dir * t = p + e * s for each edge and keeps the nearest hit; -1 stands for no hit
    // yet.
    float best = -1;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        Vector2 e = q - p;
        float den = dir.x * e.y - dir.y * e.x;
        // Skips edges parallel to the ray, and the zero-length edges between a square corner's
        // equal points, before dividing.
        if (std::fabs(den) < 1e-9f) continue;
        Vector2 w = p - c;
        float t = (w.x * e.y - w.y * e.x) / den;
        float s = (w.x * dir.y - w.y * dir.x) / den;
        // The slack on s keeps a ray through a corner from slipping between the two edges that
        // meet there.
        if (t >= 0 && s >= -1e-5f && s <= 1 + 1e-5f && (best < 0 || t < best)) best = t;
    }
    return best < 0 ? c : c + dir * best;
}

// Direction at `degrees` measured from the origin's direction, clockwise or not, on a y-down screen.
Vector2 SweepDirection(float startDegrees, float degrees, bool clockwise) {
    float a = (startDegrees + (clockwise ? degrees : -degrees)) * kDeg2Rad;
    return {std::sin(a), -std::cos(a)};
}
}  // namespace

std::vector<Vector2> FillPolygon(const std::vector<Vector2>& outline, const UiRect& rect, FillMethod method, int origin,
                                 bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || outline.size() < 3) return {};
    if (amount >= 1) return outline;
    switch (method) {
        case FillMethod::Horizontal:
            // Keeping x >= edge is written as -x <= -edge: with x = 0, width 100 and amount 0.25,
            // the part from 75 onwards stays.
            if (origin == 1) return ClipConvex(outline, {-1, 0}, -(rect.xMax() - amount * rect.width));
            return ClipConvex(outline, {1, 0}, rect.x + amount * rect.width);
        case FillMethod::Vertical:
            if (origin == 1) return ClipConvex(outline, {0, 1}, rect.y + amount * rect.height);
            return ClipConvex(outline, {0, -1}, -(rect.yMax() - amount * rect.height));
        case FillMethod::Radial360:
            break;
    }
    Vector2 c = rect.center();
    // The double modulo brings negative origins into 0..3, so -1 becomes 3 and starts at 270
    // degrees.
    float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
    float sweep = 360.0f * amount;
    // Outline points inside the sweep, by their angle from its start.
    std::vector<std::pair<float, Vector2>> inside;
    for (const Vector2& p : outline) {
        Vector2 d = p - c;
        // Clockwise screen angle from straight up.
        float a = std::atan2(d.x, -d.y) * kRad2Deg;
        float rel = clockwise ? a - start : start - a;
        rel = std::fmod(rel, 360.0f);
        if (rel < 0) rel += 360.0f;
        // Points on the sweep's two limits are left out, because the ray hits supply them.
        if (rel > 1e-3f && rel < sweep - 1e-3f) inside.push_back({rel, p});
    }
    std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Vector2> out;
    out.reserve(inside.size() + 3);
    out.push_back(c);
    out.push_back(RayHit(outline, c, SweepDirection(start, 0, clockwise)));
    for (const auto& [rel, p] : inside) out.push_back(p);
    out.push_back(RayHit(outline, c, SweepDirection(start, sweep, clockwise)));
    return out;
}

float Area(const std::vector<Vector2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        // Sums twice the signed area; its sign depends on the winding, hence the fabs below.
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace sl::shape
