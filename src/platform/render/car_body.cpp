/*
 * Lofts a car body from a handful of proportions. Profile turns them into distances from the nose
 * and two height curves, one for the body's top and one for the glasshouse; its ring methods cut
 * cross-sections from these, and Skin joins the rings into a mesh. Pillars, Details and DoorLine
 * place their parts from the same Profile, so they follow the skin when the shape changes.
 * BodyLines converts the key points to the car's frame, where z runs forward from the middle.
 */
#include "platform/render/car_body.h"

#include "platform/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// A smooth line through points (distance from the nose, height), without overshoot: a cubic
// between each pair whose slopes are the mean of the neighbouring chords, flat at a peak or dip.
class Line {
public:
    // The points must come in increasing x, with at least one of them; nothing here sorts or
    // checks them.
    explicit Line(std::vector<Vector2> pts) : p_(std::move(pts)) {}

    float At(float s) const {
        if (s <= p_.front().x) return p_.front().y;
        if (s >= p_.back().x) return p_.back().y;
        size_t i = 0;
        while (i + 2 < p_.size() && s > p_[i + 1].x) ++i;
        // t runs from 0 to 1 across the piece, so the slopes below are multiplied by h to match
        // it.
        const float h = p_[i + 1].x - p_[i].x, t = (s - p_[i].x) / h;
        // Slopes limited against the chord so that the piece neither overshoots nor turns back.
        const float d = Chord(i);
        // A level chord keeps both end slopes at zero, which also avoids dividing by it.
        float a = 0, b = 0;
        if (std::abs(d) > 1e-6f) {
            // Up to three times the chord's slope a cubic stays monotonic. With a chord of 1
            // beside one of 9 the mean slope is 5, which is cut to 3.
            a = std::clamp(Slope(i) / d, 0.0f, 3.0f);
            b = std::clamp(Slope(i + 1) / d, 0.0f, 3.0f);
        }
        const float m0 = a * d * h, m1 = b * d * h;
        const float t2 = t * t, t3 = t2 * t;
        // Cubic Hermite blend: it gives exactly the left height at t = 0 and the right one at t =
        // 1, so neighbouring pieces meet.
        return (2 * t3 - 3 * t2 + 1) * p_[i].y + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p_[i + 1].y +
               (t3 - t2) * m1;
    }

private:
    float Chord(size_t i) const { return (p_[i + 1].y - p_[i].y) / std::max(p_[i + 1].x - p_[i].x, 1e-4f); }
    // An end point has one neighbouring chord and takes its slope. Needs at least two points.
    float Slope(size_t i) const {
        if (i == 0) return Chord(0);
        if (i + 1 == p_.size()) return Chord(i - 1);
        float a = Chord(i - 1), b = Chord(i);
        if (a * b <= 0) return 0;
        return 0.5f * (a + b);
    }
    std::vector<Vector2> p_;
};

// A straight bar of a square-ish section between two points.
MeshData Bar(Vector3 from, Vector3 to, float across, float deep, Vector3 up) {
    Vector3 d = to - from;
    MeshData box = meshgen::Box({across, deep, d.Length()});
    MeshData out;
    // The box is built with its length along z, and LookRotation turns z onto the bar's direction;
    // up settles which way the deep side faces.
    out.Append(box, Matrix4x4::TRS((from + to) * 0.5f, Quaternion::LookRotation(d, up), Vector3::One()));
    return out;
}

void Add(MeshData& into, const MeshData& piece, Vector3 at = {}) {
    into.Append(piece, Matrix4x4::TRS(at, Quaternion::Identity(), Vector3::One()));
}

// The body's lines along its length, in distance from the nose (s = 0) to the tail (s = length).
struct Profile {
    CarBodyShape k;
    // Names ending in S are distances from the nose, those ending in Y heights above the ground. L
    // is the length and hz half of it, R the wheel radius, c the height of the sills and archR the
    // radius of the cut round a wheel.
    float L, hz, R, c, beltY, cowlS, cowlY, roofFrontS, roofBackS, deckS, deckY, tailY, archR;
    float axleS[2];
    // Placeholders, as Line has no default constructor; the real curves need the values worked out
    // in the constructor's body.
    Line top{{{0, 0}, {1, 0}}};
    Line glass{{{0, 0}, {1, 0}}};

    explicit Profile(const CarBodyShape& shape) : k(shape) {
        L = k.length;
        hz = L * 0.5f;
        R = k.wheelRadius;
        c = R * 0.55f;
        // The default shape has c = 0.187, so the belt lies at 0.187 + 1.113 * 0.56 = 0.81,
        // leaving 0.49 of glass height above it.
        beltY = c + (k.height - c) * k.belt;
        const float glassH = k.height - beltY;
        cowlS = k.hood * L;
        cowlY = beltY + 0.02f;
        // Each distance builds on the one before. By default the windscreen's foot is at 1.29, the
        // roof runs from 2.07 to 3.19 and the back window lands at 3.73 of 4.3.
        roofFrontS = cowlS + k.rake * glassH;
        roofBackS = roofFrontS + k.roof * L;
        deckS = roofBackS + k.rearRake * glassH;
        // A cab too long for the car has its back window's foot pulled to 6 cm before the tail.
        // The roof is shortened to keep the window's slant, but not below 0.3 m; past that the
        // window gets steeper.
        if (deckS > L - 0.06f) {
            deckS = L - 0.06f;
            roofBackS = std::max(roofFrontS + 0.3f, deckS - k.rearRake * glassH);
        }
        tailY = k.deckHeight > 0 ? k.deckHeight : beltY + 0.04f;
        // Holds the deck between 3 and 10 cm above the belt, whatever the tail's height; a load
        // bed instead runs level with the tail.
        deckY = std::max(beltY + 0.03f, std::min(tailY + 0.04f, beltY + 0.1f));
        if (k.bed) deckY = tailY;
        archR = R * 1.1f + 0.03f;
        const float base = k.wheelBase * L;
        // The shift is subtracted from both axles, so a positive one moves them towards the nose
        // without changing the wheelbase. By default they lie at 0.82 and 3.48.
        axleS[0] = hz - (base * 0.5f + k.axleShift);
        axleS[1] = hz + (base * 0.5f - k.axleShift);

        // Nose, a straight bonnet up to the windscreen, the deck and the tail.
        const float noseY = k.noseHeight, hoodFront = std::min(0.22f, cowlS * 0.2f);
        std::vector<Vector2> t = {{0, noseY - 0.03f}, {hoodFront, noseY + 0.01f}};
        // Three points on one straight line give equal chords, which hold the curve straight along
        // the bonnet.
        for (float f : {0.34f, 0.67f, 1.0f})
            t.push_back({hoodFront + (cowlS - hoodFront) * f, noseY + 0.01f + (cowlY - noseY - 0.01f) * f});
        t.push_back({deckS, deckY});
        // deckS can reach L - 0.06, beyond this point, and adding it then would break the
        // increasing order that Line relies on.
        if (deckS < L - 0.3f) t.push_back({L - 0.12f, tailY});
        t.push_back({L, tailY - 0.04f});
        top = Line(t);
        // The glasshouse's top: windscreen, roof, back window.
        const float H = k.height;
        // Starts 6 cm before the windscreen's foot and ends 6 cm past the back window's, slightly
        // sunk, so that the glass's ends are buried in the body. BuildCarBody lofts the glass over
        // this same range.
        glass = Line({{cowlS - 0.06f, cowlY - 0.02f},
                      {cowlS + (roofFrontS - cowlS) * 0.5f, cowlY + (H - cowlY) * 0.58f},
                      {roofFrontS, H - 0.012f},
                      {(roofFrontS + roofBackS) * 0.5f, H},
                      {roofBackS, H - 0.018f},
                      {roofBackS + (deckS - roofBackS) * 0.5f, deckY + (H - deckY) * 0.56f},
                      {deckS + 0.06f, deckY - 0.02f}});
    }

    float Z(float s) const { return hz - s; }

    float HalfWidth(float s) const {
        float hw = k.width * 0.5f;
        // Capping the radius at 0.3 of the width leaves at least 0.2 of it as half width at the
        // tip, before any flare.
        const float rn = std::min(k.noseRound, k.width * 0.3f), rt = rn * 0.8f;
        float d = s < rn ? rn - s : 0, dt = s > L - rt ? s - (L - rt) : 0;
        // Follows a quarter circle in plan. With the defaults the half width goes from 0.925 on
        // the flank to 0.605 at the very front.
        if (d > 0) hw -= rn - std::sqrt(std::max(rn * rn - d * d, 0.0f));
        if (dt > 0) hw -= rt - std::sqrt(std::max(rt * rt - dt * dt, 0.0f));
        for (float a : axleS) {
            float dd = std::abs(s - a), reach = archR * 1.6f;
            // A raised cosine gives the full flare at the axle and fades to nothing at reach, so
            // the flank has no crease.
            if (dd < reach) hw += k.flare * 0.5f * (1 + std::cos(kPi * dd / reach));
        }
        return hw;
    }

    // The top of the body, rounded over at the nose and the tail.
    float Top(float s) const {
        const float rv = 0.1f;
        float y = top.At(s), e = std::min(s, L - s);
        // A quarter-round drop over the last 10 cm, reaching 6 cm at the tip. s must lie within
        // 0..L, as the root's argument turns negative beyond either end.
        if (e < rv) y -= 0.06f * (1 - std::sqrt(1 - (1 - e / rv) * (1 - e / rv)));
        return y;
    }

    float Bottom(float s) const {
        float y = c, e = std::min(s, L - s);
        if (e < 0.1f) y += 0.05f * (1 - e / 0.1f);
        for (float a : axleS) {
            float dd = std::abs(s - a);
            // The arch is a circle about the wheel's centre at height R. Taking the higher value
            // keeps the lift at the ends where the two overlap.
            if (dd < archR) y = std::max(y, R + std::sqrt(archR * archR - dd * dd));
        }
        return y;
    }

    // One cross-section of the body, round from the middle of the floor, up the right flank, over
    // the top and down the left.
    std::vector<Vector3> BodyRing(float s) const {
        const float z = Z(s), hw = HalfWidth(s), yt = Top(s);
        // These three limits work downwards from the top, keeping the ring's heights in order
        // however low the body or tall the arch. At a default axle the arch asks for 0.744, but ys
        // is 0.673, so the cut stops at 0.633.
        const float belt = std::min(beltY, yt - 0.03f);
        const float ys = std::min(c + (beltY - c) * 0.78f, belt - 0.04f);
        const float yb = std::min(Bottom(s), ys - 0.04f);
        const Vector2 half[] = {{hw - 0.09f, yb},   {hw - 0.025f, yb + 0.3f * (ys - yb)},    {hw, ys},
                                {hw - 0.02f, belt}, {hw - 0.06f, belt + 0.6f * (yt - belt)}, {hw - 0.15f, yt - 0.005f}};
        return Mirrored({0, yb}, half, {0, yt + 0.015f}, z);
    }

    // The glass starts 5 cm under the belt and 7 cm inside the flank, so its lower edge is hidden
    // by the body.
    float GlassFoot() const { return beltY - 0.05f; }
    float GlassHalf(float s) const { return HalfWidth(s) - 0.07f; }
    // The minimum of 2 cm keeps the ring from turning inside out where the glass curve dips into
    // the body.
    float GlassTop(float s) const { return std::max(glass.At(s), GlassFoot() + 0.02f); }

    std::vector<Vector3> GlassRing(float s) const {
        const float y0 = GlassFoot(), yt = GlassTop(s), hwg = GlassHalf(s), hwt = hwg * k.tumblehome;
        const Vector2 half[] = {
            {hwg, y0}, {hwt + (hwg - hwt) * 0.12f, y0 + (yt - y0) * 0.88f}, {hwt - 0.06f, yt - 0.002f}};
        return Mirrored({0, y0}, half, {0, yt + 0.012f}, Z(s));
    }

    std::vector<Vector3> RoofRing(float s) const {
        const float yt = GlassTop(s), hwt = GlassHalf(s) * k.tumblehome;
        // The ring closes on itself about 6 cm deep, making the roof a thin shell with an
        // underside that wraps the glass's top edge.
        const Vector2 half[] = {{hwt - 0.01f, yt - 0.035f}, {hwt + 0.012f, yt - 0.03f}, {hwt - 0.045f, yt + 0.012f}};
        return Mirrored({0, yt - 0.03f}, half, {0, yt + 0.024f}, Z(s));
    }

    template <size_t N>
    static std::vector<Vector3> Mirrored(Vector2 bottom, const Vector2 (&half)[N], Vector2 top, float z) {
        std::vector<Vector3> ring = {{0, bottom.y, z}};
        for (const Vector2& p : half) ring.push_back({p.x, p.y, z});
        ring.push_back({0, top.y, z});
        // Runs backwards so that the outline carries on from the top down to the floor. Point i on
        // the right therefore has its twin at size - i, which DoorLine counts on: of 14 points, 1
        // pairs with 13.
        for (size_t i = N; i-- > 0;) ring.push_back({-half[i].x, half[i].y, z});
        return ring;
    }

    // Stations along the body: close together at the ends and across each arch.
    std::vector<float> Stations(float from, float to, int count) const {
        // Even steps of the cosine give short gaps at both ends and long ones in the middle.
        std::vector<float> s;
        for (int i = 0; i <= count; ++i)
            s.push_back(from + (to - from) * 0.5f * (1 - std::cos(kPi * static_cast<float>(i) / count)));
        // Seven stations each side of an axle, counting the axle itself, catch the arch's curve
        // and its edges, where the floor jumps.
        for (float a : axleS)
            for (int i = -6; i <= 6; ++i) s.push_back(a + archR * static_cast<float>(i) / 6.0f);
        std::sort(s.begin(), s.end());
        std::vector<float> out;
        // Stations closer than 12 mm to the last one kept are dropped, which avoids sliver faces.
        for (float v : s)
            if (v >= from && v <= to && (out.empty() || v - out.back() > 0.012f)) out.push_back(v);
        // The final station may have been dropped as too close; moving the last one kept makes the
        // skin reach its full length.
        if (out.back() < to) out.back() = to;
        return out;
    }
};

MeshData Skin(const Profile& p, float from, float to, int count, std::vector<Vector3> (Profile::*ring)(float) const) {
    std::vector<std::vector<Vector3>> rings;
    // One skin uses one ring method, so its rings all have the same number of points and can be
    // joined point to point.
    for (float s : p.Stations(from, to, count)) rings.push_back((p.*ring)(s));
    return meshgen::Loft(rings);
}

// Door shut lines: a thin dark strip down the flank at a point along the car, from the sill to the
// belt.
void DoorLine(MeshData& trim, const Profile& p, float s) {
    std::vector<Vector3> ring = p.BodyRing(s);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 1; i < 4; ++i) {
            Vector3 a = ring[static_cast<size_t>(side > 0 ? i : ring.size() - static_cast<size_t>(i))];
            Vector3 b = ring[static_cast<size_t>(side > 0 ? i + 1 : ring.size() - static_cast<size_t>(i + 1))];
            // Lifts the strip 4 mm off the flank so that it isn't lost in the paint.
            Vector3 out{side * 0.004f, 0, 0};
            Add(trim, Bar(a + out, b + out, 0.012f, 0.006f, {side, 0, 0}));
        }
    }
}

void Pillars(MeshData& paint, const Profile& p) {
    const float foot = p.GlassFoot() + 0.05f, tumble = p.k.tumblehome;
    // The middle pillar stands 55% along the roof, or further forward where the rear arch would
    // cut into its foot.
    const float bS = std::min(p.roofFrontS + (p.roofBackS - p.roofFrontS) * 0.55f, p.axleS[1] - p.archR);
    struct Edge {
        float footS, topS;
    };
    const Edge edges[] = {{p.cowlS + 0.04f, p.roofFrontS}, {bS + 0.05f, bS}, {p.deckS - 0.03f, p.roofBackS}};
    for (float side : {-1.0f, 1.0f})
        for (const Edge& e : edges) {
            // The foot uses the full glass width and the top the tumblehome width, so the pillar
            // leans inwards with the glass.
            Vector3 a{side * (p.GlassHalf(e.footS) + 0.004f), foot, p.Z(e.footS)};
            Vector3 b{side * (p.GlassHalf(e.topS) * tumble + 0.006f), p.GlassTop(e.topS) - 0.03f, p.Z(e.topS)};
            Add(paint, Bar(a, b, 0.035f, 0.07f, {side, 0, 0}));
        }
}

void Details(CarBodyMeshes& out, const Profile& p) {
    const float W = p.k.width;
    // Mirrors on the doors by the windscreen's foot.
    for (float side : {-1.0f, 1.0f}) {
        float s = p.cowlS + 0.2f;
        Add(out.paint, meshgen::RoundedBox({0.17f, 0.1f, 0.12f}, 0.04f, 2),
            {side * (p.HalfWidth(s) + 0.06f), p.beltY + 0.08f, p.Z(s)});
        Add(out.trim, meshgen::Box({0.08f, 0.03f, 0.05f}), {side * (p.HalfWidth(s) - 0.005f), p.beltY + 0.04f, p.Z(s)});
    }
    // Door lines and handles between the arches.
    const float doorFront = std::max(p.cowlS + 0.05f, p.axleS[0] + p.archR + 0.06f);
    const float doorBack =
        std::min(p.roofFrontS + (p.roofBackS - p.roofFrontS) * 0.55f + 0.05f, p.axleS[1] - p.archR - 0.06f);
    // Under half a metre between the lines leaves no room for a door, so lines and handles are
    // both left out.
    if (doorBack - doorFront > 0.5f) {
        DoorLine(out.trim, p, doorFront);
        DoorLine(out.trim, p, doorBack);
        for (float side : {-1.0f, 1.0f})
            Add(out.trim, meshgen::RoundedBox({0.03f, 0.035f, 0.16f}, 0.012f, 2),
                {side * (p.HalfWidth(doorBack - 0.22f) - 0.01f), p.beltY - 0.07f, p.Z(doorBack - 0.22f)});
    }
    // The dark wells behind the wheel arches (only there: anything more is hidden in the body and
    // still costs its shading).
    const float innerHalf = W * 0.5f - p.R * 0.68f - 0.05f;
    // By default this gives 0.648, just above the 0.633 where the arch cut stops, so the well
    // fills the opening to its top.
    const float tubTop = p.c + (p.beltY - p.c) * 0.74f;
    for (float a : p.axleS)
        Add(out.trim, meshgen::Box({innerHalf * 2, tubTop - p.c * 0.8f, p.archR * 2 + 0.08f}),
            {0, (tubTop + p.c * 0.8f) * 0.5f, p.Z(a)});
    // The diffuser under the tail.
    Add(out.trim, meshgen::RoundedBox({W * 0.7f, 0.12f, 0.1f}, 0.03f, 2), {0, p.c + 0.05f, -p.hz + 0.06f});
    // Tail-light clusters across the tail.
    const float tailHalf = p.HalfWidth(p.L - 0.03f), ly = p.Top(p.L - 0.03f) - 0.1f;
    for (float side : {-1.0f, 1.0f})
        Add(out.taillights, meshgen::RoundedBox({W * 0.24f, 0.085f, 0.05f}, 0.02f, 2),
            {side * (tailHalf - W * 0.15f), ly, -p.hz + 0.01f});
    Add(out.trim, meshgen::Box({W * 0.36f, 0.11f, 0.03f}), {0, ly - 0.01f, -p.hz + 0.006f});
    // A pickup's load bed: a dark floor between the bed's rails.
    if (p.k.bed) {
        // Keeps clear of the cab by 12 cm, the tail by 10 and each flank by 12, leaving the
        // painted rails showing.
        float from = p.deckS + 0.12f, to = p.L - 0.1f;
        Add(out.trim, meshgen::Box({(p.HalfWidth((from + to) * 0.5f) - 0.12f) * 2, 0.03f, to - from}),
            {0, p.Top((from + to) * 0.5f) + 0.005f, p.Z((from + to) * 0.5f)});
    }
}

}  // namespace

// Each call builds a whole Profile, so a caller sampling many points pays for it every time. z =
// length / 2 is the nose, s = 0.
float CarBodyLines::halfWidthAt(float z) const { return Profile(shape).HalfWidth(shape.length * 0.5f - z); }
float CarBodyLines::topAt(float z) const { return Profile(shape).Top(shape.length * 0.5f - z); }

CarBodyLines BodyLines(const CarBodyShape& shape) {
    const Profile p(shape);
    CarBodyLines l;
    l.shape = shape;
    l.clearance = p.c;
    l.beltY = p.beltY;
    l.cowlZ = p.Z(p.cowlS);
    l.cowlY = p.cowlY;
    l.roofFrontZ = p.Z(p.roofFrontS);
    l.roofBackZ = p.Z(p.roofBackS);
    // Includes the 2.4 cm by which RoofRing's crown stands above the glass.
    l.roofY = shape.height + 0.024f;
    l.roofHalfWidth = p.GlassHalf((p.roofFrontS + p.roofBackS) * 0.5f) * shape.tumblehome;
    l.deckFrontZ = p.Z(p.deckS);
    l.deckFrontY = p.deckY;
    l.noseY = shape.noseHeight;
    l.tailY = p.tailY;
    l.frontZ = p.hz;
    l.rearZ = -p.hz;
    l.frontAxleZ = p.Z(p.axleS[0]);
    l.rearAxleZ = p.Z(p.axleS[1]);
    l.tyreWidth = p.R * 0.68f;
    return l;
}

CarBodyMeshes BuildCarBody(const CarBodyShape& shape) {
    const Profile p(shape);
    CarBodyMeshes out;
    out.paint = Skin(p, 0, p.L, 34, &Profile::BodyRing);
    out.glass = Skin(p, p.cowlS - 0.06f, p.deckS + 0.06f, 18, &Profile::GlassRing);
    // Added to the paint after the body skin, since that assignment would discard earlier pieces.
    // The roof overlaps the glass by 4 cm at each end.
    Add(out.paint, Skin(p, p.roofFrontS - 0.04f, p.roofBackS + 0.04f, 8, &Profile::RoofRing));
    Pillars(out.paint, p);
    Details(out, p);
    out.lines = BodyLines(shape);
    return out;
}

}  // namespace sl
