/*
 * Checks the geometry behind filled sprites: rounded outlines, the part of an outline left by a
 * fill, and the triangles the UI system emits. The shape tests call the functions directly and
 * compare areas and sample points. The sprite test goes through a whole UiSystem and sums the
 * triangles of its draw list. Areas are sums of absolute triangle areas, so overlapping triangles
 * would show up as too large a total.
 */
#include "platform/ui/shape.h"

#include "platform/render/draw_list_2d.h"

#include "ui_fixture.h"
#include <gtest/gtest.h>

#include <cmath>

namespace sl {
namespace {

// Spans x 100 to 300 and y 50 to 150, with its centre at (200, 100) and an area of 20000. It is
// twice as wide as high, so mixing up the axes shows.
const UiRect kRect{100, 50, 200, 100};

float FanArea(const std::vector<Vector2>& poly) {
    // Sum of the fan's triangles from the first point: equals the polygon's area only when the fan
    // really covers it without folding over.
    float a = 0;
    // Writing i + 1 < size keeps the unsigned arithmetic from wrapping on an empty polygon; fewer
    // than three points give 0.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        Vector2 p = poly[0], q = poly[i], r = poly[i + 1];
        a += 0.5f * std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    }
    return a;
}

TEST(Shape, FillCoversTheRightShareOfTheRectangle) {
    // Radius 0 leaves a plain rectangle, so the expected area is simply the amount times width
    // times height.
    auto outline = shape::RoundedRect(kRect, 0, 1);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 inside;   // a point that must be covered
        Vector2 outside;  // and one that must not
    };
    // y grows downwards. Horizontal origin 0 at 0.25 keeps x 100 to 150, so 110 is in and 160 is
    // out. Vertical origin 0 fills from the bottom: 0.3 keeps y 120 to 150. The radial amounts are
    // whole quarters, where the share of the angle equals the share of the area even in a
    // rectangle that isn't square.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {110, 100}, {160, 100}},
        {FillMethod::Horizontal, 1, true, 0.25f, {290, 100}, {240, 100}},
        {FillMethod::Vertical, 0, true, 0.3f, {200, 140}, {200, 100}},
        {FillMethod::Vertical, 1, true, 0.3f, {200, 60}, {200, 100}},
        // A quarter sweep from the top, clockwise, covers the top-right quarter.
        {FillMethod::Radial360, 0, true, 0.25f, {250, 70}, {150, 70}},
        {FillMethod::Radial360, 0, false, 0.25f, {150, 70}, {250, 70}},
        {FillMethod::Radial360, 2, true, 0.25f, {150, 130}, {250, 130}},
        {FillMethod::Radial360, 0, true, 0.75f, {150, 130}, {150, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount << (c.clockwise ? " cw" : " ccw"));
        auto poly = shape::FillPolygon(outline, kRect, c.method, c.origin, c.clockwise, c.amount);
        ASSERT_GE(poly.size(), 3u);
        EXPECT_NEAR(FanArea(poly), c.amount * kRect.width * kRect.height, 1.0f);
        EXPECT_NEAR(shape::Area(poly), FanArea(poly), 1.0f);
        // Point-in-fan test.
        auto covered = [&](Vector2 pt) {
            for (size_t i = 1; i + 1 < poly.size(); ++i) {
                Vector2 a = poly[0], b = poly[i], d = poly[i + 1];
                auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
                    return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
                };
                float s1 = cross(a, b, pt), s2 = cross(b, d, pt), s3 = cross(d, a, pt);
                // Three signs that agree put the point inside for either winding. A point on an
                // edge counts as covered, so the sample points stay clear of the edges.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covered(c.inside));
        EXPECT_FALSE(covered(c.outside));
    }
}

TEST(Shape, FillEndsAreEmptyAndWhole) {
    auto outline = shape::RoundedRect(kRect, 20, 6);
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // Amounts of 0 and below give no polygon at all, while 1.5 is treated as 1 and gives the
        // whole outline.
        EXPECT_TRUE(shape::FillPolygon(outline, kRect, m, 0, true, 0).empty());
        EXPECT_TRUE(shape::FillPolygon(outline, kRect, m, 0, true, -1).empty());
        EXPECT_NEAR(FanArea(shape::FillPolygon(outline, kRect, m, 0, true, 1.5f)), shape::Area(outline), 0.5f);
    }
    // Half a rounded rectangle by any method is half its area (it is symmetric about both axes).
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        EXPECT_NEAR(FanArea(shape::FillPolygon(outline, kRect, m, 0, true, 0.5f)), shape::Area(outline) / 2, 1.0f);
}

TEST(Shape, RoundedRectStaysInsideAndClampsItsRadius) {
    auto o = shape::RoundedRect(kRect, 500, 8);  // far too round: becomes a stadium
    // Eight segments make nine points per corner. The count holds even here, where two corner arcs
    // meet at the same point on each short side.
    EXPECT_EQ(o.size(), 4u * 9u);
    for (const Vector2& p : o) {
        EXPECT_GE(p.x, kRect.x - 1e-3f);
        EXPECT_LE(p.x, kRect.xMax() + 1e-3f);
        EXPECT_GE(p.y, kRect.y - 1e-3f);
        EXPECT_LE(p.y, kRect.yMax() + 1e-3f);
    }
    // The radius is cut to half the short side, 50. That leaves a 100 by 100 middle and two half
    // circles, about 17854; the chords lose only about 50 of it, within the 1 % allowed.
    float stadium = 100 * 100 + kPi * 50 * 50;
    EXPECT_NEAR(shape::Area(o), stadium, stadium * 0.01f);
}

using SpriteDrawTest = UiTest;

TEST_F(SpriteDrawTest, SpriteTrianglesFollowFillAndAlpha) {
    Sprite* s = ui::MakeSprite(nullptr, "Gauge", ui::At(100, 100, 200, 200), Color::Red());
    s->fillMethod = FillMethod::Radial360;
    // Red has alpha 1, so the transform's 0.5 should reach each vertex unchanged.
    s->gameObject()->GetComponent<RectTransform>()->alpha = 0.5f;
    auto area = [&](float amount) {
        s->fillAmount = amount;
        DrawList2D list;
        // The sprite is the only widget, so the list's total area is its own. No frame is run in
        // between: the new fill amount must show in the very next list.
        ui.FillDrawList(list);
        float a = 0;
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vector2 p = v[idx[i]].pos, q = v[idx[i + 1]].pos, r = v[idx[i + 2]].pos;
            a += 0.5f * std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
            EXPECT_FLOAT_EQ(v[idx[i]].color.a, 0.5f);
        }
        return a;
    };
    EXPECT_NEAR(area(1.0f), 40000, 1);
    EXPECT_NEAR(area(0.5f), 20000, 1);  // radial fills sweep by angle: halves are exact
    EXPECT_NEAR(area(0.0f), 0, 1e-3f);
    // A full fill amount on an inactive object must still draw nothing.
    s->gameObject()->SetActive(false);
    EXPECT_NEAR(area(1.0f), 0, 1e-3f);
}

}  // namespace
}  // namespace sl
