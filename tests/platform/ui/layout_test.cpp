/*
 * Checks how UI rectangles, transforms and alpha resolve from parent to child, and how widget
 * state is seen from outside through reflection and the widget locator. Expected rectangles are in
 * canvas coordinates with y pointing down, not relative to the parent. Most tests build a small
 * tree and read its layout straight away without running a frame, so they also depend on layout
 * being worked out when asked for.
 */
#include "platform/core/reflection.h"
#include "platform/ui/font.h"

#include "ui_fixture.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

using LayoutTest = UiTest;

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, PlacesResolveAgainstTheParentRectangle) {
    struct Case {
        const char* name;
        ui::Place place;
        UiRect expected;  // inside a 400x200 parent at (100, 50)
    };
    // Offsets from a plain anchor are signed, while At with a far anchor counts inward. At(16, 8,
    // 50, 20) anchored at {1, 1} gives x = 100 + 400 - 16 - 50 = 434 and y = 50 + 200 - 8 - 20 =
    // 222. Fill takes left, top, right and bottom margins, so its width is 400 - 10 - 30 = 360.
    const Case cases[] = {
        {"top-left corner", ui::At(10, 20, 30, 40), {110, 70, 30, 40}},
        {"centred and moved", ui::Centered(100, 50, 10, -5), {260, 120, 100, 50}},
        {"bottom-right anchor", ui::Anchored({1, 1}, {-10, -10}, {50, 20}), {440, 220, 50, 20}},
        {"inward from bottom-right", ui::At(16, 8, 50, 20).Anchor({1, 1}), {434, 222, 50, 20}},
        {"centred on top edge", ui::At(0, 20, 300, 40).Anchor({0.5f, 0}), {150, 70, 300, 40}},
        {"fill with margins", ui::Fill(10, 20, 30, 40), {110, 70, 360, 140}},
        {"top strip", ui::TopStrip(30, 5), {105, 55, 390, 30}},
        {"bottom strip", ui::BottomStrip(30), {100, 220, 400, 30}},
    };
    GameObject* parent = ui::MakeNode(nullptr, "Parent", ui::At(100, 50, 400, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* child = ui::MakeNode(parent, c.name, c.place);
        UiRect r = child->GetComponent<RectTransform>()->CanvasBounds();
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(LayoutTest, TransformMovesScalesAndTurnsAboutThePivot) {
    // Unmoved, the panel covers 540 to 740 by 310 to 410, centred on (640, 360). The numbers below
    // all start from there: moving it by (30, -20) gives 570, 290.
    GameObject* panel = ui::MakeNode(nullptr, "Panel", ui::Centered(200, 100));
    GameObject* child = ui::MakeNode(panel, "Child", ui::At(0, 0, 20, 10));
    auto* rt = panel->GetComponent<RectTransform>();

    panel->transform()->SetLocalPosition({30, -20, 0});  // canvas units, y down
    ExpectRect(rt->CanvasBounds(), 570, 290, 200, 100);
    ExpectRect(child->GetComponent<RectTransform>()->CanvasBounds(), 570, 290, 20, 10);

    panel->transform()->SetLocalPosition({0, 0, 0});
    // Halving about (640, 360) gives 100x50 at (590, 335). The child keeps its place in the
    // panel's corner and shrinks with it to 10x5.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});  // about the centre, children with it
    ExpectRect(rt->CanvasBounds(), 590, 335, 100, 50);
    ExpectRect(child->GetComponent<RectTransform>()->CanvasBounds(), 590, 335, 10, 5);

    panel->transform()->SetLocalScale({1, 1, 1});
    panel->transform()->SetLocalEulerAngles({0, 0, 90});  // a quarter turn stands it upright
    ExpectRect(rt->CanvasBounds(), 590, 260, 100, 200);
    // Counterclockwise: the top-left child ends up at the bottom-left.
    Vector2 c = child->GetComponent<RectTransform>()->CanvasCenter();
    // The child's centre starts at (550, 315), which is (-90, -45) from the pivot. With y down,
    // the counterclockwise quarter turn makes that (-45, 90), so it ends at (595, 450).
    EXPECT_NEAR(c.x, 595, 1e-3f);
    EXPECT_NEAR(c.y, 450, 1e-3f);
}

TEST_F(LayoutTest, ObjectWithoutRectFillsItsParent) {
    GameObject* panel = ui::MakeNode(nullptr, "Panel", ui::At(10, 10, 100, 60));
    // Created as a bare object rather than through MakeNode, so it has no rectangle of its own and
    // the sprite takes over the panel's.
    GameObject* plain = GameObject::Create("Plain", panel);
    Sprite* s = plain->AddComponent<Sprite>();
    ExpectRect(s->Layout().rect, 10, 10, 100, 60);
}

TEST_F(LayoutTest, AlphaMultipliesDownTheTree) {
    GameObject* panel = ui::MakeNode(nullptr, "Panel", ui::Fill());
    panel->GetComponent<RectTransform>()->alpha = 0.5f;
    GameObject* inner = ui::MakeNode(panel, "Inner", ui::Fill());
    inner->GetComponent<RectTransform>()->alpha = 0.5f;
    Label* l = ui::MakeLabel(inner, "Text", ui::Fill(), "x");
    // 0.5 from the panel times 0.5 from the inner node gives 0.25; the label itself adds no
    // fading.
    EXPECT_FLOAT_EQ(l->Layout().alpha, 0.25f);
}

TEST_F(LayoutTest, WidgetStateIsReflectedUnderItsNames) {
    Label* l = ui::MakeLabel(nullptr, "Title", ui::At(0, 0, 200, 40), "[FF0000FF]RED[-] car", 30);
    Sprite* s = ui::MakeSprite(nullptr, "Bar", ui::At(0, 0, 10, 10), Color::Green());
    Button* b = ui::MakeButton(nullptr, "Go", ui::At(0, 0, 10, 10), "GO");
    ProgressBar* p = ui::MakeProgressBar(nullptr, "Progress", ui::At(0, 0, 10, 10), 0.25f);
    TextInput* t = ui::MakeTextInput(nullptr, "Name", ui::At(0, 0, 10, 10), "Your name");
    // These fields are written directly after creation, so the reads below show that reflection
    // returns the current member values, not those given to the factory.
    s->fillAmount = 0.4f;
    b->isEnabled = false;
    t->text = "ZR3";

    // A missing field is reported with its type and name, then an empty Value is returned, so the
    // remaining fields are still checked without a null dereference.
    auto read = [](const Component* c, const char* field) {
        const auto* f = c->Type().FindField(field);
        EXPECT_NE(f, nullptr) << c->Type().Name() << "." << field;
        return f ? f->get(*c) : Value();
    };
    EXPECT_EQ(read(l, "text").AsString(), "[FF0000FF]RED[-] car");
    EXPECT_EQ(read(l, "processedText").AsString(), "RED car");
    EXPECT_EQ(read(l, "fontSize").AsInt(), 30);
    EXPECT_EQ(read(l, "color").AsColor(), ui::style::kText);
    EXPECT_FLOAT_EQ(read(s, "fillAmount").AsFloat(), 0.4f);
    EXPECT_EQ(read(s, "color").AsColor(), Color::Green());
    EXPECT_FALSE(read(b, "isEnabled").AsBool());
    EXPECT_TRUE(read(b, "touchEnabled").AsBool());
    EXPECT_FLOAT_EQ(read(p, "value").AsFloat(), 0.25f);
    EXPECT_EQ(read(t, "text").AsString(), "ZR3");
    EXPECT_EQ(read(t, "placeholder").AsString(), "Your name");

    // Scripts write through the same table: a bar's value is clamped like SetValue.
    const auto* value = p->Type().FindField("value");
    ASSERT_NE(value, nullptr);
    // An out-of-range value is accepted, not refused: the setter returns true and 1.5 is stored as
    // 1.0.
    EXPECT_TRUE(value->set(*p, Value(1.5f)));
    EXPECT_FLOAT_EQ(p->value, 1.0f);
    EXPECT_TRUE(l->Type().IsA("Widget"));
}

TEST_F(LayoutTest, LocatorGivesTheCentreOfActiveWidgetsOnly) {
    Button* b = ui::MakeButton(nullptr, "Play", ui::At(100, 200, 80, 40), "PLAY");
    GameObject* scenery = GameObject::Create("Tree");
    Vector2 c;
    // The centre is 100 + 80 / 2 = 140 and 200 + 40 / 2 = 220. The tree object below fails because
    // it carries no widget, and the button fails as soon as it is deactivated, with no frame in
    // between.
    ASSERT_TRUE(Input::LocateWidget(b->gameObject(), c));
    EXPECT_NEAR(c.x, 140, 1e-3f);
    EXPECT_NEAR(c.y, 220, 1e-3f);
    EXPECT_FALSE(Input::LocateWidget(scenery, c));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Input::LocateWidget(b->gameObject(), c));
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST_F(LayoutTest, AnOverLongTextIsLaidOutOnlyAsFarAsALabelCanShow) {
    if (!Fonts::Available()) GTEST_SKIP() << "DejaVu fonts not installed";
    std::string tip;
    while (tip.size() < (1 << 20)) tip += "Shift at the green marks. ";
    // The text is just over a mebibyte, far more than an 80-unit-high label can show, so laying
    // out all of it would be plain in the byte count.
    Label* l = ui::MakeLabel(nullptr, "Tip", ui::At(0, 0, 600, 80), tip, 20);
    size_t laidOut = 0;
    for (const std::string& line : l->printedLines()) laidOut += line.size();
    // The lower bound is needed because a label that laid out nothing would also satisfy the upper
    // one.
    EXPECT_GT(laidOut, 100u);
    EXPECT_LE(laidOut, 2048u + 3u);  // the cut and its ellipsis
}

}  // namespace
}  // namespace sl
