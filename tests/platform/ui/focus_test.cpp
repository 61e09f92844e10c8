/*
 * Drives keyboard and gamepad focus over a fixed grid of buttons by pushing raw input and running
 * frames. Results are read from two places: the navigator's focused button and a log of clicked
 * names. The constructor builds the grid and runs one frame, so a test starts laid out and with no
 * focus shown. Later tests add blockers, back actions, a key-claiming component and a text field
 * to settle which of them gets a key first.
 */
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/back_action.h"
#include "platform/ui/focus_navigator.h"

#include "ui_fixture.h"
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sl {
namespace {

// A game control that plays with Space and Up while `claiming`.
class PlayKeys : public Component, public KeyClaimer {
    SL_COMPONENT(PlayKeys)
public:
    bool claiming = true;
    bool ClaimsKey(Key k) const override { return claiming && (k == Key::Space || k == Key::Up); }
    bool ClaimsPadButton(PadButton b) const override { return claiming && b == PadButton::A; }
};
SL_REGISTER(PlayKeys)
void PlayKeys::Reflect(ClassInfo<PlayKeys>& c) { c.Name("PlayKeys"); }

// A screen of buttons:
//   A B C
//   D E F
//   G G G   (one wide button)
class FocusTest : public UiTest {
protected:
    // Column is i % 3 and row is i / 3, so F (i = 5) lands at x 700, y 300. G spans x 100 to 900
    // under all three columns, and its centre, x 500, is also E's; the move table relies on that.
    FocusTest() {
        const char* names = "ABCDEF";
        for (int i = 0; i < 6; ++i)
            Add(std::string(1, names[i]), ui::At(100.0f + 300 * (i % 3), 100.0f + 200 * (i / 3), 200, 80));
        Add("G", ui::At(100, 500, 800, 80));
        Frame();
    }
    // The handler copies the name, so the log entry stays valid after the call. Adding a name
    // twice, as a second pop-up does with P, makes the map point to the newer button.
    Button* Add(const std::string& name, const ui::Place& place, ui::Parent parent = nullptr) {
        Button* b = ui::MakeButton(parent, name, place, name);
        b->AddOnClick([this, name] { clicks.push_back(name); });
        buttons[name] = b;
        return b;
    }
    // The second frame sees the key released. Without it the key would stay held into the next
    // step, where a held arrow repeats and a further press is not a new one.
    void Press(sl::Key k) {
        Input::PushKey(k, true);
        Frame();
        Input::PushKey(k, false);
        Frame();
    }
    void Pad(PadButton b) {
        Input::PushPadButton(b, true);
        Frame();
        Input::PushPadButton(b, false);
        Frame();
    }
    // An empty result means either no focused button or one whose mark is hidden, so it does not
    // prove that the focus was lost.
    std::string Focused() {
        Button* b = ui.Focus().Focused();
        return b && ui.Focus().Shown() ? b->gameObject()->Name() : "";
    }
    // Focus on `name` through the keys: the first key shows the focus on A.
    void FocusOn(const std::string& name) {
        // When the mark is already showing, this press moves the focus instead. That does no harm,
        // because the explicit Focus() call afterwards sets the target whatever the key did.
        Press(Key::Down);
        ui.Focus().Focus(buttons[name]);
        Frame();
    }
    // A dimmed blocker over the screen with one button on it.
    GameObject* OpenPopup(bool withClose) {
        // The buttons are children of the blocker, so deactivating the returned object takes the
        // whole pop-up away at once. The closing frame lets the focus react before the caller
        // checks it.
        InputBlocker* blocker = ui::MakeInputBlocker(nullptr, "Popup");
        Add("P", ui::Centered(200, 80, -150), blocker);
        if (withClose) ui::SetBackButton(Add("Close", ui::Centered(200, 80, 150), blocker));
        Frame();
        return blocker->gameObject();
    }
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonInThatDirection) {
    struct Case {
        const char* from;
        sl::Key key;
        const char* to;
    };
    // Rows that end where they began (C right, A up, G down) pin that the focus stops at an edge
    // and does not wrap round. G up reaches E because their centres line up.
    const Case cases[] = {
        {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Right, "C"}, {"C", Key::Left, "B"},
        {"A", Key::Down, "D"},  {"D", Key::Down, "G"},  {"G", Key::Up, "E"},    {"F", Key::Up, "C"},
        {"B", Key::Down, "E"},  {"A", Key::Up, "A"},    {"E", Key::Left, "D"},  {"G", Key::Down, "G"},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, so one wrong move cannot shift the cases after it.
        FocusOn(c.from);
        Press(c.key);
        EXPECT_EQ(Focused(), c.to) << c.from << " moving " << static_cast<int>(c.key);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, OnlyButtonsThatCanBePressedAreReached) {
    // The whole middle row is taken out before the first move, each button by a different
    // property. If one were still reachable, Down from B could land on it instead of G.
    buttons["E"]->isEnabled = false;
    buttons["D"]->focusable = false;
    buttons["F"]->touchEnabled = false;
    FocusOn("B");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "G") << "E is disabled";
    FocusOn("A");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "G") << "D is not focusable";
    FocusOn("C");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "G") << "F takes no touches";
    // Slid off the screen: out of reach.
    buttons["B"]->gameObject()->transform()->SetLocalPosition({0, -400, 0});
    // B was placed at y 100, so the shift of -400 puts it at -300 to -220, above the canvas. Right
    // from A therefore passes over it to C.
    FocusOn("A");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, FirstKeyShowsTheFocusThenEnterSpaceAndPadAPress) {
    EXPECT_EQ(Focused(), "");
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "A") << "the first key only shows the focus, on the first button in reading order";
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(buttons["A"]->isFocused());
    // Now that the mark shows, Enter clicks A, Right and Space click B, and Right and pad A click
    // C, which gives one log entry for each way of pressing.
    Press(Key::Enter);
    Press(Key::Right);
    Press(Key::Space);
    Press(Key::Right);
    Pad(PadButton::A);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(FocusTest, PreferredButtonTakesTheFocusFirst) {
    buttons["E"]->preferredFocus = true;
    // The key is used up by showing the mark. Had it also moved the focus, Down from E would have
    // ended on G.
    Press(Key::Down);
    EXPECT_EQ(Focused(), "E");
}

TEST_F(FocusTest, GamepadMovesWithDpadAndStickAndRepeatsWhileHeld) {
    FocusOn("A");
    Pad(PadButton::DpadRight);
    EXPECT_EQ(Focused(), "B");
    Input::SetPadAxis(PadAxis::LeftY, 0.9f);  // down
    Frame();
    EXPECT_EQ(Focused(), "E");
    // Centring the stick ends the held direction, so it cannot repeat during the arrow check that
    // follows.
    Input::SetPadAxis(PadAxis::LeftY, 0);
    Frame();
    // A held arrow moves once, then again after the repeat delay.
    FocusOn("A");
    Input::PushKey(Key::Right, true);
    Frame();
    EXPECT_EQ(Focused(), "B");
    // No repeat may come within 20 frames of the first move, and one must have come by 30, which
    // brackets the delay between about 0.33 and 0.5 s. C ends the row, so a further repeat would
    // not show here.
    for (int i = 0; i < 20; ++i) Frame();  // a third of a second
    EXPECT_EQ(Focused(), "B");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Focused(), "C");
    Input::PushKey(Key::Right, false);
    Frame();
}

TEST_F(FocusTest, BehindAPopupOnlyThePopupIsReachableAndTheFocusComesBack) {
    FocusOn("B");
    GameObject* popup = OpenPopup(false);
    EXPECT_EQ(Focused(), "P") << "the focused button went behind the blocker; the pop-up's button takes it";
    // P is the only reachable button, so a move in any direction that escaped the blocker would
    // show up as another name.
    for (sl::Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) Press(k);
    EXPECT_EQ(Focused(), "P");
    Press(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"P"});
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "B") << "closing the pop-up gives the focus back";
}

TEST_F(FocusTest, PointerHidesTheMarkAndTheNextKeyShowsItAgain) {
    FocusOn("E");
    // Two positions a frame apart make sure the pointer moves between frames, wherever it was
    // before.
    Input::SetMousePosition({10, 10});
    Frame();
    Input::SetMousePosition({20, 10});
    Frame();
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(buttons["E"]->isFocused());
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "E") << "the first key after the mouse shows the focus where it was";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, KeysAGameControlClaimsAreLeftToIt) {
    GameObject* race = GameObject::Create("Race");
    auto* play = race->AddComponent<PlayKeys>();
    // FocusOn presses Down, which PlayKeys does not claim, so it still works while Space, Up and
    // pad A are kept from the UI.
    FocusOn("D");
    Press(Key::Space);
    Pad(PadButton::A);
    Press(Key::Up);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "D");
    Press(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"D"}) << "Enter is not claimed";
    // The claim is asked for again on later presses, so clearing the flag is enough: Up now moves
    // from D to A with nothing to unregister.
    play->claiming = false;
    Press(Key::Up);
    EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusTest, EscapeAndPadBRunTheTopmostBackAction) {
    ui::SetBackButton(buttons["G"]);
    Press(Key::Escape);
    Pad(PadButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"G", "G"})) << "Escape works without any focus shown";

    clicks.clear();
    GameObject* popup = OpenPopup(true);
    Press(Key::Escape);
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"}) << "the pop-up's close, not the screen's Back";
    popup->SetActive(false);
    Frame();

    clicks.clear();
    // This pop-up has a button but no back action. The empty log shows that Escape neither falls
    // through the blocker to G nor clicks P.
    popup = OpenPopup(false);
    Press(Key::Escape);
    EXPECT_TRUE(clicks.empty()) << "a pop-up with no close action: the screen's Back is out of reach";
    popup->SetActive(false);
    Frame();
    buttons["G"]->isEnabled = false;
    Press(Key::Escape);
    EXPECT_TRUE(clicks.empty()) << "a Back button that cannot be pressed";
}

TEST_F(FocusTest, ActionsOutsideTheUiRankBelowItAndTakeTheirExtraKeys) {
    // Both actions below hold this list by reference, so they must not run after the test body
    // ends.
    std::vector<std::string> ran;
    GameObject* race = GameObject::Create("RaceControl");
    BackAction* pause = ui::SetBackAction(race, [&] { ran.push_back("pause"); });
    pause->extraKeys = {Key::P};
    pause->extraPadButtons = {PadButton::Start};
    Press(Key::Escape);
    Press(Key::P);
    Pad(PadButton::Start);
    EXPECT_EQ(ran, (std::vector<std::string>{"pause", "pause", "pause"}));

    // A pause menu's resume action on its panel: over the race's, and P means nothing to it.
    ran.clear();
    Sprite* panel = ui::MakePanel(nullptr, "PauseMenu", ui::Centered(400, 300));
    ui::SetBackAction(panel->gameObject(), [&] { ran.push_back("resume"); });
    Frame();
    Press(Key::P);
    Press(Key::Escape);
    EXPECT_EQ(ran, std::vector<std::string>{"resume"});
}

TEST_F(FocusTest, SelectedTextFieldKeepsEscapeAndEnter) {
    ui::SetBackButton(buttons["G"]);
    TextInput* field = ui::MakeTextInput(nullptr, "Name", ui::At(100, 620, 400, 60), "name");
    Frame();
    // Selecting the field directly leaves the click log empty. The first Escape is spent on
    // deselecting, and only the second reaches G.
    field->Select();
    Press(Key::Escape);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(field->isSelected());
    Press(Key::Escape);
    EXPECT_EQ(clicks, std::vector<std::string>{"G"});
}

TEST_F(FocusTest, MarkIsDrawnAroundTheFocusedButtonOnly) {
    // Counts white vertices just outside A's rectangle (100..300 x 100..180).
    auto ringVertices = [&] {
        // A new list for each call keeps vertices of earlier draws out of the count.
        DrawList2D list;
        ui.FillDrawList(list);
        int n = 0;
        for (const Vertex2D& v : list.Vertices()) {
            // Together the two tests keep a band from 1 to 10 units outside A's edges. A white
            // vertex at (95, 140) counts, while the button's own corner at (100, 100) does not.
            bool outside = v.pos.x < 99 || v.pos.x > 301 || v.pos.y < 99 || v.pos.y > 181;
            bool near = v.pos.x > 90 && v.pos.x < 310 && v.pos.y > 90 && v.pos.y < 190;
            if (outside && near && v.color.r > 0.99f && v.color.g > 0.99f && v.color.b > 0.99f) ++n;
        }
        return n;
    };
    EXPECT_EQ(ringVertices(), 0);
    Press(Key::Down);
    ASSERT_EQ(Focused(), "A");
    EXPECT_GT(ringVertices(), 16);
    // B starts at x 400, well past the band's limit of 310, so a mark that moved with the focus
    // leaves no vertices here.
    Press(Key::Right);
    EXPECT_EQ(ringVertices(), 0);
}

}  // namespace
}  // namespace sl
