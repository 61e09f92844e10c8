#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/ui/canvas.h"

#include "ui_fixture.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

// Counts the operations buttons call by name.
class ClickTarget : public Component {
    SL_COMPONENT(ClickTarget)
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};
SL_REGISTER(ClickTarget)
void ClickTarget::Reflect(ClassInfo<ClickTarget>& c) {
    c.Name("ClickTarget").Message("OnClick", &ClickTarget::OnClick);
}

class RoutingTest : public UiTest {
protected:
    // Two overlapping buttons: "Back" under "Front", which is drawn later.
    RoutingTest() {
        back = ui::MakeButton(nullptr, "Back", ui::At(100, 100, 200, 100), "BACK");
        front = ui::MakeButton(nullptr, "Front", ui::At(150, 120, 100, 60), "FRONT");
        back->AddOnClick([this] { log.push_back("back"); });
        front->AddOnClick([this] { log.push_back("front"); });
        front->AddOnPress([this] { log.push_back("front down"); });
        front->AddOnRelease([this] { log.push_back("front up"); });
        Frame();
    }
    const Vector2 kOverlap{200, 150};
    const Vector2 kBackOnly{120, 110};
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutingTest, TopmostWidgetTakesTheTouch) {
    Tap(kOverlap);
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "front up", "front"}));
    log.clear();
    Tap(kBackOnly);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
}

TEST_F(RoutingTest, ClickNeedsTheReleaseOverTheSameWidget) {
    Down(kOverlap);
    EXPECT_TRUE(front->isPressed());
    Move(kBackOnly);
    Up(kBackOnly);
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "front up"}));
    EXPECT_FALSE(front->isPressed());

    log.clear();
    Down(kOverlap);
    Move({500, 500});
    Move(kOverlap);  // back over it before lifting: still a click
    Up(kOverlap);
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "front up", "front"}));
}

TEST_F(RoutingTest, TouchAreaOffPassesTouchesThrough) {
    front->touchEnabled = false;
    Tap(kOverlap);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
}

TEST_F(RoutingTest, DisabledButtonCoversButDoesNothing) {
    front->isEnabled = false;
    Tap(kOverlap);
    EXPECT_TRUE(log.empty());
    back->isEnabled = false;
    Tap(kBackOnly);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutingTest, InputBlockerSwallowsWhatIsBeneath) {
    GameObject* popup = ui::MakeNode(nullptr, "Popup", ui::Fill());
    ui::MakeInputBlocker(popup, "Blocker");
    Button* ok = ui::MakeButton(popup, "OK", ui::At(600, 400, 100, 50), "OK");
    ok->AddOnClick([this] { log.push_back("ok"); });
    Tap(kOverlap);
    Tap(kBackOnly);
    Tap({650, 425});
    EXPECT_EQ(log, std::vector<std::string>{"ok"});

    popup->SetActive(false);
    Tap(kBackOnly);
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "back"}));
}

TEST_F(RoutingTest, InactiveOrDisabledWidgetsAreSkipped) {
    front->gameObject()->SetActive(false);
    Tap(kOverlap);
    front->gameObject()->SetActive(true);
    front->SetEnabled(false);
    Tap(kOverlap);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "back"}));
}

TEST_F(RoutingTest, WidgetDeactivatedWhileHeldGetsNoClick) {
    Down(kOverlap);
    front->gameObject()->SetActive(false);
    Up(kOverlap);
    EXPECT_EQ(log, std::vector<std::string>{"front down"});
}

TEST_F(RoutingTest, FingersAreRoutedIndependently) {
    Down(kOverlap, 0);
    Down(kBackOnly, 1);
    Up(kBackOnly, 1);
    Up(kOverlap, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "back", "front up", "front"}));
}

TEST_F(RoutingTest, BoundOperationIsCalledByName) {
    GameObject* manager = GameObject::Create("Manager");
    auto* target = manager->AddComponent<ClickTarget>();
    back->AddOnClick(manager, "OnClick");
    Tap(kBackOnly);
    EXPECT_EQ(target->clicks, 1);

    Destroy(manager);
    Frame();
    Tap(kBackOnly);  // the bound object is gone: nothing happens, nothing breaks
    EXPECT_EQ(log, (std::vector<std::string>{"back", "back"}));
}

TEST_F(RoutingTest, WiringIsCheckedWhenItIsMade) {
    std::vector<std::string> faults;
    auto previous = ui::SetWiringFaultHandler([&](const std::string& f) { faults.push_back(f); });
    GameObject* manager = GameObject::Create("Manager");
    back->AddOnClick(manager, "OnClick");  // the component comes later: too late
    manager->AddComponent<ClickTarget>();
    back->AddOnClick(manager, "OnClick");
    back->AddOnPress(manager, "NoSuchOperation");
    front->AddOnRelease(nullptr, "OnClick");
    ui::SetWiringFaultHandler(previous);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "wiring: button \"Back\" is bound to \"OnClick\" on \"Manager\", which has no such operation",
                          "wiring: button \"Back\" is bound to \"NoSuchOperation\" on \"Manager\", which has no such "
                          "operation",
                          "wiring: button \"Front\" is bound to \"OnClick\" on no object"}));
    // What still dangles now: the unknown name, and everything once the object is gone.
    EXPECT_EQ(back->onClick.DanglingBindings(), std::vector<std::string>{});
    EXPECT_EQ(back->onPress.DanglingBindings(), std::vector<std::string>{"NoSuchOperation on \"Manager\""});
    Destroy(manager);
    Frame();
    EXPECT_EQ(back->onClick.DanglingBindings().size(), 2u);
}

TEST_F(RoutingTest, QuickClickBetweenTwoFramesCounts) {
    // Down and up arrive before one frame (a fast click on a slow frame): the press shows this
    // frame and the click lands on the next.
    Input::PushTouch(0, TouchPhase::Began, Input::CanvasToPixels(kBackOnly));
    Input::PushTouch(0, TouchPhase::Ended, Input::CanvasToPixels(kBackOnly));
    Frame();
    EXPECT_TRUE(back->isPressed());
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    EXPECT_FALSE(back->isPressed());
    // Two quick clicks before one frame are two clicks, a frame for each press and release.
    for (int i = 0; i < 2; ++i) {
        Input::PushTouch(0, TouchPhase::Began, Input::CanvasToPixels(kOverlap));
        Input::PushTouch(0, TouchPhase::Ended, Input::CanvasToPixels(kOverlap));
    }
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"back", "front down", "front up", "front", "front down", "front up", "front"}));
}

TEST_F(RoutingTest, CanvasSortOrderPutsALayerOverLaterWidgets) {
    // Made first, but on a canvas drawn above: it covers both buttons and takes their touches.
    GameObject* layer = ui::MakeNode(nullptr, "Layer", ui::Fill());
    auto* canvas = layer->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    back->transform()->SetParent(layer->transform(), false);
    Frame();
    Tap(kOverlap);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    std::vector<UiSystem::Entry> entries;
    UiSystem::Collect(entries);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().widget->gameObject()->Name(), "Label") << "the layer's button caption is drawn last";
    EXPECT_EQ(entries.back().widget->gameObject()->Parent(), back->gameObject());
    canvas->sortingOrder = -1;
    log.clear();
    Tap(kOverlap);
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "front up", "front"}));
}

TEST_F(RoutingTest, StateColoursFollowHoverPressAndDisable) {
    Sprite* bg = front->GetComponent<Sprite>();
    front->fadeSeconds = 0;
    front->SetColors(Color::White(), Color::Yellow(), Color::Red(), Color::Black());
    Frame();
    EXPECT_EQ(bg->color, Color::White());
    Input::SetMousePosition(Input::CanvasToPixels({10, 10}));
    Frame();
    Input::SetMousePosition(Input::CanvasToPixels(kOverlap));
    Frame();
    Frame();
    EXPECT_TRUE(front->isHovered());
    EXPECT_EQ(bg->color, Color::Yellow());
    Down(kOverlap);
    Frame();
    EXPECT_EQ(bg->color, Color::Red());
    Up(kOverlap);
    front->isEnabled = false;
    Frame();
    EXPECT_EQ(bg->color, Color::Black());
}

TEST_F(RoutingTest, SliderFollowsTheFinger) {
    ProgressBar* bar =
        ui::MakeProgressBar(nullptr, "Volume", ui::At(400, 500, 400, 20), 0.0f, Color::White(), Color::Black(), true);
    std::vector<float> seen;
    bar->AddOnChange([&] { seen.push_back(bar->value); });
    Down({500, 510});
    EXPECT_NEAR(bar->value, 0.25f, 1e-4f);
    Move({900, 600});  // off the bar: a grabbed slider still follows, clamped
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    Up({900, 600});
    Frame();
    EXPECT_FLOAT_EQ(bar->foreground->fillAmount, 1.0f);
    EXPECT_EQ(seen.size(), 2u);

    bar->numberOfSteps = 5;
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value, 0.25f);
}

TEST_F(RoutingTest, TextInputTakesTypedTextWhileSelected) {
    TextInput* name = ui::MakeTextInput(nullptr, "Name", ui::At(400, 300, 300, 50), "Your name");
    name->maxLength = 5;
    std::string submitted;
    name->onSubmit.Add([&] { submitted = name->text; });
    Frame();
    auto* label = name->label.Get();
    EXPECT_EQ(label->text, "Your name");

    Input::PushText("ignored");
    Frame();
    EXPECT_EQ(name->text, "");
    Tap({450, 320});
    ASSERT_TRUE(name->isSelected());
    Input::PushText(
        "Ab\x01"
        "cdefg");
    Frame();
    EXPECT_EQ(name->text, "Abcde");  // control character dropped, cut at the length
    Input::PushKey(Key::Backspace, true);
    Frame();
    Input::PushKey(Key::Backspace, false);
    Input::PushKey(Key::Enter, true);
    Frame();
    EXPECT_EQ(submitted, "Abcd");
    EXPECT_FALSE(name->isSelected());
    EXPECT_EQ(label->text, "Abcd");

    Tap({450, 320});
    EXPECT_TRUE(name->isSelected());
    Tap(kBackOnly);  // a press elsewhere leaves the field
    EXPECT_FALSE(name->isSelected());
}

// A form typed from the keyboard alone: its first field takes the keys when the form opens, and Enter
// moves on to the next field without submitting that one in the same frame.
TEST_F(RoutingTest, AFormIsFilledFromTheKeyboardFieldByField) {
    GameObject* form = GameObject::Create("Form");
    form->SetActive(false);
    TextInput* name = ui::MakeTextInput(form, "Name", ui::At(400, 200, 300, 50), "Name");
    TextInput* mail = ui::MakeTextInput(form, "Mail", ui::At(400, 300, 300, 50), "Mail");
    name->selectOnEnable = true;
    int sent = 0;
    name->onSubmit.Add([&] { mail->Select(); });
    mail->onSubmit.Add([&] { ++sent; });
    form->SetActive(true);
    EXPECT_TRUE(name->isSelected());
    Input::PushText("Kai");
    Input::PushKey(Key::Enter, true);
    Frame();
    EXPECT_EQ(name->text, "Kai");
    EXPECT_TRUE(mail->isSelected());
    EXPECT_EQ(sent, 0);
    Input::PushKey(Key::Enter, false);
    Frame();
    Input::PushText("k@x");
    Input::PushKey(Key::Enter, true);
    Frame();
    EXPECT_EQ(mail->text, "k@x");
    EXPECT_EQ(sent, 1);
}

// What the desktop keys ask before working an on-screen control: one walk answers for several
// controls, each as a finger on its centre would find it, and a widget held under a 3D object (a
// name tag on a car) is found as well.
TEST_F(RoutingTest, TopmostAnswersForSeveralWidgetsAtOnce) {
    GameObject* car = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Body", car);
    Button* tag = ui::MakeButton(body, "Tag", ui::At(700, 400, 120, 60), "TAG");
    Button* hidden = ui::MakeButton(nullptr, "Hidden", ui::At(900, 100, 100, 60), "HIDDEN");
    hidden->gameObject()->SetActive(false);
    Frame();
    const Widget* asked[] = {back, front, nullptr, tag, hidden};
    bool reached[] = {true, false, true, false, true};
    UiSystem::AreTopmost(asked, reached);
    // Back's centre lies under Front, which is drawn later and takes the touch.
    EXPECT_EQ(std::vector<bool>(std::begin(reached), std::end(reached)),
              (std::vector<bool>{false, true, false, true, false}));
    EXPECT_FALSE(UiSystem::IsTopmost(*back));
    EXPECT_TRUE(UiSystem::IsTopmost(*tag));
    front->touchEnabled = false;
    EXPECT_TRUE(UiSystem::IsTopmost(*back));
}

}  // namespace
}  // namespace sl
