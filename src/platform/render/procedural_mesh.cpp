#include "platform/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>

namespace sl::meshgen {
namespace {

uint32_t AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle facing the way its vertex normals point (front faces wind clockwise in the
// left-handed frame, so Cross(b - a, c - a) points out of the front).
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (face.SqrLength() < 1e-14f) return;  // degenerate
    Vector3 want = m.normals[a] + m.normals[b] + m.normals[c];
    if (Vector3::Dot(face, want) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// Grid coordinates across one axis of a rounded box: the curved band on each side spaced by equal
// angles, and the flat middle.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    std::vector<float> out;
    float inner = half - radius;
    if (radius <= 0 || segments <= 0) return {-half, half};
    for (int k = segments; k >= 1; --k)
        out.push_back(-inner - radius * std::tan(kPi / 4 * static_cast<float>(k) / static_cast<float>(segments)));
    out.push_back(-inner);
    if (inner > 1e-6f) out.push_back(inner);
    for (int k = 1; k <= segments; ++k)
        out.push_back(inner + radius * std::tan(kPi / 4 * static_cast<float>(k) / static_cast<float>(segments)));
    return out;
}

// A surface of revolution about the x axis. Each profile point is (radial, axial) with its own
// normal in that plane; a hard edge repeats a point with a second normal.
struct ProfilePoint {
    float radial, axial;
    float normalRadial, normalAxial;
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments, float uvScale) {
    auto base = static_cast<uint32_t>(m.positions.size());
    const int ring = segments + 1;
    float along = 0;
    for (size_t i = 0; i < profile.size(); ++i) {
        if (i > 0)
            along += std::hypot(profile[i].radial - profile[i - 1].radial, profile[i].axial - profile[i - 1].axial);
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            const ProfilePoint& p = profile[i];
            Vector3 pos{p.axial, p.radial * c, p.radial * sn};
            Vector3 n = Vector3{p.normalAxial, p.normalRadial * c, p.normalRadial * sn}.Normalized();
            AddVertex(m, pos, n, {static_cast<float>(s) / static_cast<float>(segments), along * uvScale});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(i * ring + s);
            uint32_t b = a + 1;
            uint32_t c = a + static_cast<uint32_t>(ring) + 1;
            uint32_t d = a + static_cast<uint32_t>(ring);
            AddQuad(m, a, b, c, d);
        }
    }
}

// A flat disc across the x axis at `axial`, facing +x when `facing` > 0.
void Disc(MeshData& m, float axial, float radius, int segments, float facing) {
    Vector3 n{facing, 0, 0};
    uint32_t centre = AddVertex(m, {axial, 0, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        uint32_t v = AddVertex(m, {axial, radius * std::cos(a), radius * std::sin(a)}, n,
                               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        if (s > 0) AddTriangle(m, centre, v - 1, v);
    }
}

}  // namespace

MeshData RoundedBox(Vector3 size, float radius, int segments) {
    MeshData m;
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 0) segments = 0;
    std::vector<float> ax = RoundedAxis(h.x, r, segments);
    std::vector<float> ay = RoundedAxis(h.y, r, segments);
    std::vector<float> az = RoundedAxis(h.z, r, segments);
    Vector3 inner = h - Vector3{r, r, r};
    struct Face {
        int axis;  // 0 x, 1 y, 2 z
        float sign;
    };
    const Face faces[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (const Face& f : faces) {
        int ua = (f.axis + 1) % 3, va = (f.axis + 2) % 3;
        const std::vector<float>* axes[3] = {&ax, &ay, &az};
        const std::vector<float>& us = *axes[ua];
        const std::vector<float>& vs = *axes[va];
        float hs[3] = {h.x, h.y, h.z};
        float in[3] = {inner.x, inner.y, inner.z};
        auto base = static_cast<uint32_t>(m.positions.size());
        for (size_t j = 0; j < vs.size(); ++j) {
            for (size_t i = 0; i < us.size(); ++i) {
                float p[3];
                p[f.axis] = f.sign * hs[f.axis];
                p[ua] = us[i];
                p[va] = vs[j];
                Vector3 pos{p[0], p[1], p[2]};
                Vector3 n;
                float fn[3] = {0, 0, 0};
                fn[f.axis] = f.sign;
                if (r > 0) {
                    Vector3 core{std::clamp(pos.x, -in[0], in[0]), std::clamp(pos.y, -in[1], in[1]),
                                 std::clamp(pos.z, -in[2], in[2])};
                    n = (pos - core).Normalized();
                    pos = core + n * r;
                } else {
                    n = {fn[0], fn[1], fn[2]};
                }
                Vector2 uv{(us[i] + hs[ua]) / (2 * hs[ua]), (vs[j] + hs[va]) / (2 * hs[va])};
                AddVertex(m, pos, n, uv);
            }
        }
        auto cols = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < cols; ++i) {
                uint32_t a = base + j * cols + i;
                AddQuad(m, a, a + 1, a + cols + 1, a + cols);
            }
    }
    return m;
}

MeshData Box(Vector3 size) { return RoundedBox(size, 0.0f, 0); }

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData side;
    float hh = height * 0.5f;
    // Revolve works about x; build along x and turn it upright.
    Revolve(side, {{radius, -hh, 1, 0}, {radius, hh, 1, 0}}, segments, 1.0f / std::max(height, 1e-3f));
    Disc(side, hh, radius, segments, 1);
    Disc(side, -hh, radius, segments, -1);
    MeshData out;
    out.Append(side, Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 90), Vector3::One()));
    return out;
}

MeshData Wheel(float radius, float width, float rimRadius, int segments) {
    segments = std::max(segments, 6);
    float hw = width * 0.5f;
    rimRadius = std::clamp(rimRadius, 0.0f, radius * 0.95f);
    float round = std::min(width * 0.3f, (radius - rimRadius) * 0.5f);
    float recess = width * 0.15f;
    std::vector<ProfilePoint> p;
    // Outer face: sidewall from the rim out to the shoulder, then the rounded tread across, then back.
    p.push_back({rimRadius, hw, 0, 1});
    p.push_back({radius - round, hw, 0, 1});
    const int arc = 4;
    for (int k = 0; k <= arc; ++k) {  // shoulder on +x
        float a = kPi / 2 * static_cast<float>(k) / arc;
        p.push_back({radius - round + round * std::sin(a), hw - round + round * std::cos(a), std::sin(a), std::cos(a)});
    }
    for (int k = 0; k <= arc; ++k) {  // shoulder on -x
        float a = kPi / 2 + kPi / 2 * static_cast<float>(k) / arc;
        p.push_back(
            {radius - round + round * std::sin(a), -hw + round + round * std::cos(a), std::sin(a), std::cos(a)});
    }
    p.push_back({rimRadius, -hw, 0, -1});
    // The lip of the rim recess on each side (facing inwards, towards the axle).
    MeshData m;
    Revolve(m, p, segments, 1.0f / std::max(width, 1e-3f));
    Revolve(m, {{rimRadius, hw, -1, 0}, {rimRadius, hw - recess, -1, 0}}, segments, 1.0f);
    Revolve(m, {{rimRadius, -hw, -1, 0}, {rimRadius, -hw + recess, -1, 0}}, segments, 1.0f);
    Disc(m, hw - recess, rimRadius, segments, 1);
    Disc(m, -hw + recess, rimRadius, segments, -1);
    return m;
}

MeshData Rim(float radius, float width, int spokes) {
    spokes = std::max(spokes, 3);
    MeshData m;
    float hw = width * 0.5f;
    const int segments = spokes * 6;
    // The barrel and its lip.
    Revolve(m, {{radius, hw, 1, 0}, {radius, -hw, 1, 0}}, segments, 1.0f);
    Revolve(m, {{radius * 0.88f, hw, 0, 1}, {radius, hw, 0, 1}}, segments, 1.0f);
    // Hub.
    MeshData hub = Cylinder(radius * 0.22f, width * 0.9f, 16);
    m.Append(hub, Matrix4x4::TRS({hw * 0.1f, 0, 0}, Quaternion::Euler(0, 0, 90), Vector3::One()));
    // Spokes from the hub to the lip.
    float spokeLen = radius * 0.7f;
    MeshData spoke = RoundedBox({width * 0.25f, spokeLen, radius * 0.16f}, radius * 0.04f, 2);
    for (int s = 0; s < spokes; ++s) {
        float angle = 360.0f * static_cast<float>(s) / static_cast<float>(spokes);
        Quaternion q = Quaternion::Euler(angle, 0, 0);
        Vector3 at = q * Vector3{hw * 0.55f, radius * 0.2f + spokeLen * 0.5f, 0};
        m.Append(spoke, Matrix4x4::TRS(at, q, Vector3::One()));
    }
    return m;
}

MeshData RoadStrip(const std::vector<Vector3>& points, float width, bool closed) {
    MeshData m;
    size_t n = points.size();
    if (n < 2) return m;
    float hw = width * 0.5f;
    size_t count = closed ? n + 1 : n;
    float along = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vector3& p = points[i % n];
        Vector3 prev = (i == 0) ? (closed ? points[n - 1] : p) : points[(i - 1) % n];
        Vector3 next = (i + 1 >= count && !closed) ? p : points[(i + 1) % n];
        if (i == 0 && !closed) prev = p - (points[1] - p);
        if (i + 1 == count && !closed) next = p + (p - points[n - 2]);
        Vector3 d1 = Vector3{p.x - prev.x, 0, p.z - prev.z}.Normalized();
        Vector3 d2 = Vector3{next.x - p.x, 0, next.z - p.z}.Normalized();
        Vector3 dir = (d1 + d2).Normalized();
        if (dir.SqrLength() < 1e-12f) dir = d2.SqrLength() > 0 ? d2 : Vector3::Forward();
        Vector3 right = Vector3::Cross(Vector3::Up(), dir).Normalized();
        // Widen the corners so that the road keeps its width through a bend (capped for hairpins).
        float miter =
            1.0f /
            std::max(Vector3::Dot(Vector3::Cross(Vector3::Up(), d2.SqrLength() > 0 ? d2 : dir).Normalized(), right),
                     0.5f);
        if (i > 0) along += Vector3::Distance(p, points[(i - 1) % n]);
        float v = along / std::max(width, 1e-3f);
        AddVertex(m, p - right * (hw * miter), Vector3::Up(), {0, v});
        AddVertex(m, p + right * (hw * miter), Vector3::Up(), {1, v});
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint32_t a = i * 2;
        AddQuad(m, a, a + 1, a + 3, a + 2);
    }
    return m;
}

MeshData Building(float width, float depth, float height) {
    MeshData m;
    MeshData body = Box({width, height, depth});
    // uvs in metres: a window texture of one floor (3 m) tiles once per floor.
    for (size_t i = 0; i < body.positions.size(); ++i) {
        const Vector3& p = body.positions[i];
        const Vector3& nn = body.normals[i];
        float u = std::fabs(nn.x) > 0.5f ? p.z : p.x;
        body.uvs[i] = {(u + std::max(width, depth)) / 3.0f, (p.y + height * 0.5f) / 3.0f};
    }
    m.Append(body, Matrix4x4::TRS({0, height * 0.5f, 0}, Quaternion::Identity(), Vector3::One()));
    float inset = std::min(0.6f, std::min(width, depth) * 0.1f);
    MeshData roof = Box({width - 2 * inset, 0.4f, depth - 2 * inset});
    m.Append(roof, Matrix4x4::TRS({0, height + 0.2f, 0}, Quaternion::Identity(), Vector3::One()));
    return m;
}

namespace {
// Rounds each corner of a convex outline by cutting it with an arc of `radius`.
std::vector<Vector2> RoundCorners(const std::vector<Vector2>& pts, float radius, int segments) {
    if (radius <= 0 || segments <= 0 || pts.size() < 3) return pts;
    std::vector<Vector2> out;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = pts[(i + n - 1) % n], p = pts[i], next = pts[(i + 1) % n];
        Vector2 a = prev - p, b = next - p;
        float la = a.Length(), lb = b.Length();
        if (la < 1e-6f || lb < 1e-6f) continue;
        float r = std::min({radius, la * 0.45f, lb * 0.45f});
        Vector2 start = p + a / la * r, end = p + b / lb * r;
        // A quadratic curve through the corner, close enough to an arc for a car's edges.
        for (int k = 0; k <= segments; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(segments);
            Vector2 q = start * ((1 - t) * (1 - t)) + p * (2 * (1 - t) * t) + end * (t * t);
            out.push_back(q);
        }
    }
    return out;
}
}  // namespace

MeshData Prism(const std::vector<Vector2>& profileIn, float width, float topWidth, float bevel, int segments) {
    MeshData m;
    if (profileIn.size() < 3) return m;
    std::vector<Vector2> prof = RoundCorners(profileIn, bevel, segments);
    float ymin = prof[0].y, ymax = prof[0].y;
    Vector2 centre{0, 0};
    for (const Vector2& p : prof) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
        centre = centre + p;
    }
    centre = centre / static_cast<float>(prof.size());
    auto halfAt = [&](float y) {
        float t = ymax > ymin ? (y - ymin) / (ymax - ymin) : 0.0f;
        return 0.5f * (width + (topWidth - width) * t);
    };
    size_t n = prof.size();
    // The band around the outline, smooth: each vertex's normal from its neighbours in the outline.
    float along = 0;
    auto base = static_cast<uint32_t>(m.positions.size());
    for (size_t i = 0; i <= n; ++i) {
        const Vector2& p = prof[i % n];
        const Vector2& prev = prof[(i + n - 1) % n];
        const Vector2& next = prof[(i + 1) % n];
        Vector2 tangent = next - prev;
        Vector2 out2{tangent.y, -tangent.x};  // perpendicular in (z, y)
        if ((out2.x * (p.x - centre.x) + out2.y * (p.y - centre.y)) < 0) out2 = out2 * -1.0f;
        if (i > 0) along += (p - prof[(i - 1) % n]).Length();
        float hw = halfAt(p.y);
        Vector3 normal = Vector3{0, out2.y, out2.x}.Normalized();
        for (float side : {-1.0f, 1.0f}) AddVertex(m, {side * hw, p.y, p.x}, normal, {side < 0 ? 0.0f : 1.0f, along});
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t a = base + i * 2;
        AddQuad(m, a, a + 1, a + 3, a + 2);
    }
    // The two flat sides, fanned from the outline's centre.
    // The sides lean inwards as they rise when the top is narrower.
    const float slope = (topWidth - width) * 0.5f / std::max(ymax - ymin, 1e-3f);
    for (float side : {-1.0f, 1.0f}) {
        Vector3 normal = Vector3{side, -slope, 0}.Normalized();
        float cy = centre.y;
        uint32_t c = AddVertex(m, {side * halfAt(cy), cy, centre.x}, normal, {0.5f, 0.5f});
        auto first = static_cast<uint32_t>(m.positions.size());
        for (const Vector2& p : prof) AddVertex(m, {side * halfAt(p.y), p.y, p.x}, normal, {p.x, p.y});
        for (uint32_t i = 0; i < n; ++i) AddTriangle(m, c, first + i, first + (i + 1) % static_cast<uint32_t>(n));
    }
    return m;
}

MeshData Loft(const std::vector<std::vector<Vector3>>& rings, bool capEnds) {
    MeshData m;
    if (rings.size() < 2 || rings[0].size() < 3) return m;
    const size_t n = rings[0].size(), count = rings.size();
    for (const auto& r : rings)
        if (r.size() != n) return m;
    std::vector<Vector3> centres;
    for (const auto& r : rings) {
        Vector3 c{};
        for (const Vector3& p : r) c = c + p;
        centres.push_back(c / static_cast<float>(n));
    }
    // The skin: each vertex's normal from its neighbours around the ring and along the loft, turned
    // away from its ring's centre.
    float along = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) along += (centres[k] - centres[k - 1]).Length();
        const auto& r = rings[k];
        for (size_t i = 0; i < n; ++i) {
            Vector3 aroundDir = r[(i + 1) % n] - r[(i + n - 1) % n];
            Vector3 alongDir = rings[std::min(k + 1, count - 1)][i] - rings[k > 0 ? k - 1 : 0][i];
            Vector3 normal = Vector3::Cross(aroundDir, alongDir).Normalized();
            if (Vector3::Dot(normal, r[i] - centres[k]) < 0) normal = normal * -1.0f;
            AddVertex(m, r[i], normal, {static_cast<float>(i) / static_cast<float>(n), along});
        }
    }
    // The triangles go round in the rings' own order; the whole skin is turned over at the end if
    // that left it inside out, so that a dent in a ring cannot flip single faces.
    auto tri = [&m](uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); };
    const auto un = static_cast<uint32_t>(n);
    for (size_t k = 0; k + 1 < count; ++k)
        for (uint32_t i = 0; i < un; ++i) {
            auto a = static_cast<uint32_t>(k) * un + i, b = static_cast<uint32_t>(k) * un + (i + 1) % un;
            tri(a, b, b + un);
            tri(a, b + un, a + un);
        }
    if (capEnds) {
        // The two ends, flat, fanned from the ring's centre.
        for (size_t k : {size_t{0}, count - 1}) {
            size_t inner = k == 0 ? 1 : count - 2;
            Vector3 normal = (centres[k] - centres[inner]).Normalized();
            uint32_t c = AddVertex(m, centres[k], normal, {0.5f, 0.5f});
            auto first = static_cast<uint32_t>(m.positions.size());
            for (const Vector3& p : rings[k]) AddVertex(m, p, normal, {0.5f, 0.5f});
            for (uint32_t i = 0; i < un; ++i) {
                if (k == 0)
                    tri(c, first + (i + 1) % un, first + i);
                else
                    tri(c, first + i, first + (i + 1) % un);
            }
        }
    }
    // Front faces wind clockwise: Cross(b - a, c - a) points out, so an outward skin encloses a
    // positive volume by this sum.
    double volume = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                      &c = m.positions[m.indices[t + 2]];
        volume += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    if (volume < 0)
        for (size_t t = 0; t < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    return m;
}

MeshData Plane(float width, float depth, float uvTile) {
    MeshData m;
    float hw = width * 0.5f, hd = depth * 0.5f;
    uint32_t a = AddVertex(m, {-hw, 0, -hd}, Vector3::Up(), {0, 0});
    uint32_t b = AddVertex(m, {hw, 0, -hd}, Vector3::Up(), {uvTile, 0});
    uint32_t c = AddVertex(m, {hw, 0, hd}, Vector3::Up(), {uvTile, uvTile});
    uint32_t d = AddVertex(m, {-hw, 0, hd}, Vector3::Up(), {0, uvTile});
    AddQuad(m, a, b, c, d);
    return m;
}

MeshData Sphere(float radius, int segments) {
    segments = std::max(segments, 4);
    std::vector<ProfilePoint> p;
    int rings = segments / 2;
    for (int k = 0; k <= rings; ++k) {
        float a = kPi * static_cast<float>(k) / static_cast<float>(rings);
        p.push_back({radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a)});
    }
    MeshData m;
    Revolve(m, p, segments, 1.0f / (kPi * radius));
    return m;
}

}  // namespace sl::meshgen
