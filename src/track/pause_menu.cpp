#include "track/pause_menu.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "track/pause_control.h"

namespace sl {
namespace {
namespace style = ui::style;

constexpr const char* kTip = "Esc, P or the pad's Start button resumes the race";

// Escape (and pad B) press the button as the UI's Back; P and Start do too.
void PauseKey(GameObject* button) {
    BackAction* back = ui::SetBackButton(button->GetComponent<Button>());
    back->extraKeys = {Key::P};
    back->extraPadButtons = {PadButton::Start};
}

PauseControl* Control(GameObject* button, const PauseMenu& built, bool isRace) {
    auto* control = button->AddComponent<PauseControl>();
    control->PauseMenu = Ref<GameObject>(built.menu);
    control->MainMenuButton = Ref<GameObject>(built.mainMenuButton);
    control->RestartButton = Ref<GameObject>(built.restartButton);
    control->TipLabel = Ref<Label>(built.tipLabel);
    control->isRace = isRace;
    button->GetComponent<Button>()->AddOnClick(button, "OnClick");
    return control;
}

// Two bars, the pause sign.
void PauseSign(Button* button) {
    for (float x : {-9.0f, 9.0f})
        ui::MakeSprite(button, x < 0 ? "BarL" : "BarR", ui::Centered(9, 28, x, 0), style::kText)->cornerRadius = 2;
}

void BuildMenuCard(GameObject* canvas, PauseMenu& built) {
    built.menu = ui::MakeNode(canvas, "PauseMenu", ui::Fill());
    ui::MakeInputBlocker(built.menu, "Dim");
    Sprite* card = ui::MakePanel(built.menu, "Card", ui::Centered(460, 420), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 460, 6), style::kAccent)->cornerRadius = 3;
    Label* title = ui::MakeLabel(card, "Title", ui::At(0, 30, 460, 50).Anchor({0.5f, 0}), "PAUSED", style::kTitleSize);
    title->bold = true;
    Button* resume =
        ui::MakeButton(card, "ResumeButton", ui::At(0, 106, 320, 64).Anchor({0.5f, 0}), "RESUME", style::kAccent);
    resume->preferredFocus = true;
    built.resumeButton = resume->gameObject();
    built.restartButton =
        ui::MakeButton(card, "RestartButton", ui::At(0, 184, 320, 56).Anchor({0.5f, 0}), "RESTART", style::kPanel)
            ->gameObject();
    built.mainMenuButton =
        ui::MakeButton(card, "MainMenuButton", ui::At(0, 254, 320, 56).Anchor({0.5f, 0}), "MAIN MENU", style::kPanel)
            ->gameObject();
    built.tipLabel = ui::MakeLabel(card, "Tip", ui::At(30, 332, 400, 64), kTip, style::kSmallSize, style::kTextDim);
    built.tipLabel->wrap = true;
}

}  // namespace

PauseMenu BuildPauseMenu(GameObject* hud, GameObject* canvas, const PauseMenuOptions& options) {
    PauseMenu built;
    Button* pause = ui::MakeButton(hud, "PauseButton", options.button, "", style::kPanel);
    // Played by its own keys: the arrows that steer never move the focus onto it.
    pause->focusable = false;
    PauseSign(pause);
    built.pauseButton = pause->gameObject();
    BuildMenuCard(canvas, built);

    Control(built.pauseButton, built, options.isRace)->isPause = true;
    Control(built.resumeButton, built, options.isRace)->isResume = true;
    Control(built.restartButton, built, options.isRace)->isRestart = true;
    Control(built.mainMenuButton, built, options.isRace)->isMainMenu = true;

    PauseKey(built.pauseButton);
    // Worked by its keys, the race's pause button never takes the menus' focus (Enter in a race is
    // the shift key's); the menu's own buttons do.
    built.pauseButton->GetComponent<Button>()->focusable = false;
    PauseKey(built.resumeButton);
    built.menu->SetActive(false);
    return built;
}

}  // namespace sl
