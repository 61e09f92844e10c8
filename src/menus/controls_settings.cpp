/*
 * Builds the controls page in code as two rows of two cards, each a button with its own mark. The
 * steering cards get ChangeControls components and the driving model cards get DrivingModelButton
 * components. Both cards of a row share one list of marks, so a click on either can light its own
 * and clear the other. The stored choices appear once the components' Start methods have run.
 */
#include "menus/controls_settings.h"

#include "menus/change_controls.h"
#include "menus/controls_manager.h"
#include "menus/driving_model_button.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"

#include <string>

namespace sl {
namespace {
namespace style = ui::style;

// Two cards and a gap are 2 * 264 + 24 = 552 wide, and the root below is 2 * 104 + 120 = 328 high,
// so the page fits the 560 x 400 asked of the parent.
constexpr float kCardW = 264, kCardH = 104, kGap = 24;

struct Choice {
    Button* button = nullptr;
    GameObject* mark = nullptr;
};

// A card with a title and one line under it; its mark is a bright outline with a dot, shown when chosen.
Choice ChoiceCard(GameObject* parent, const std::string& name, float x, float y, const std::string& title,
                  const std::string& detail) {
    Choice c;
    c.button = ui::MakeButton(parent, name, ui::At(x, y, kCardW, kCardH), "", style::kPanel);
    // The fill has zero alpha, so only the border and the dot show and the card stays visible
    // through the mark.
    Sprite* mark = ui::MakeSprite(c.button, "Selected", ui::Fill(), Color{1, 1, 1, 0});
    mark->cornerRadius = style::kButtonRadius;
    mark->borderWidth = 3;
    mark->borderColor = style::kAccent;
    Sprite* dot = ui::MakeSprite(mark, "Dot", ui::At(16, 16, 14, 14).Anchor({1, 0}), style::kAccent);
    // A radius of 7 on a 14-unit square makes the dot a circle.
    dot->cornerRadius = 7;
    c.mark = mark->gameObject();
    Label* t = ui::MakeLabel(c.button, "Title", ui::At(20, 16, kCardW - 56, 34), title, style::kHeadingSize - 6,
                             style::kText, TextAlign::Left);
    t->bold = true;
    Label* d = ui::MakeLabel(c.button, "Detail", ui::At(20, 52, kCardW - 36, 44), detail, style::kSmallSize,
                             style::kTextDim, TextAlign::TopLeft);
    d->wrap = true;
    return c;
}

void Heading(GameObject* parent, const std::string& name, float y, const std::string& text) {
    ui::MakeLabel(parent, name, ui::At(0, y, 2 * kCardW + kGap, 28), text, style::kSmallSize + 2, style::kTextDim,
                  TextAlign::Left)
        ->bold = true;
}

}  // namespace

ControlsSettings BuildControlsSettings(GameObject* parent) {
    // The returned object is not needed here, because each ChangeControls gets the manager in its
    // own Start.
    EnsureControlsManager();
    ControlsSettings s;
    s.root = ui::MakeNode(parent, "ControlsSettings", ui::Centered(2 * kCardW + kGap, 2 * kCardH + 120));
    const float right = kCardW + kGap;

    Heading(s.root, "SteeringHeading", 0, "STEERING");
    Choice buttons = ChoiceCard(s.root, "ButtonsChoice", 0, 32, "BUTTONS", "Steer with the arrows on the screen");
    Choice tilt = ChoiceCard(s.root, "TiltChoice", right, 32, "TILT", "Tilt to steer (the arrow keys on a computer)");
    Heading(s.root, "ModelHeading", kCardH + 60, "DRIVING MODEL");
    // The second row starts at 104 + 92 = 196. The first row ends at 32 + 104 = 136, which leaves
    // 60 units for the heading at 164.
    const float y2 = kCardH + 92;
    Choice racing = ChoiceCard(s.root, "RacingChoice", 0, y2, "RACING", "Sharp grip: you hold the line");
    Choice arcade = ChoiceCard(s.root, "ArcadeChoice", right, y2, "ARCADE", "Forgiving: the car helps you round");

    // The order matters: the components address marks by index, 0 for buttons or racing and 1 for
    // tilt or arcade.
    const std::vector<Ref<GameObject>> schemeMarks{Ref<GameObject>(buttons.mark), Ref<GameObject>(tilt.mark)};
    const std::vector<Ref<GameObject>> modelMarks{Ref<GameObject>(racing.mark), Ref<GameObject>(arcade.mark)};
    for (auto [choice, isTilt] : {std::pair{buttons, false}, std::pair{tilt, true}}) {
        auto* cc = choice.button->gameObject()->AddComponent<ChangeControls>();
        cc->isMenu = true;
        cc->isTilt = isTilt;
        cc->SelectionSprite = schemeMarks;
        choice.button->AddOnClick(choice.button->gameObject(), "OnClick");
        (isTilt ? s.tiltChoice : s.buttonsChoice) = cc;
    }
    for (auto [choice, isRacing] : {std::pair{racing, true}, std::pair{arcade, false}}) {
        auto* dm = choice.button->gameObject()->AddComponent<DrivingModelButton>();
        dm->isRacing = isRacing;
        // One check serves both cards, since the racing card can light either mark through the
        // shared list.
        dm->forCheck = isRacing;
        dm->SelectionSprite = modelMarks;
        choice.button->AddOnClick(choice.button->gameObject(), "OnClick");
        (isRacing ? s.racingChoice : s.arcadeChoice) = dm;
    }
    // No card looks chosen until the stored choices have been read.
    for (GameObject* mark : {buttons.mark, tilt.mark, racing.mark, arcade.mark}) mark->SetActive(false);
    return s;
}

}  // namespace sl
