/*
 * Keeps the street race screen up to date and lets keys and pad buttons press its on-screen
 * buttons. StreetHud writes the speed and puts the driving controls away once a finish screen is
 * up. StreetKeyControls calls Click on the same buttons a touch would use, after checking that
 * they can be used, and its Claims methods report which inputs it wants at the moment.
 */
#include "track/street_hud.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/car_controller.h"

#include <string>

namespace sl {

void StreetHud::LateUpdate() {
    // Adding 0.5 before the cut rounds to the nearest whole number, so 87.6 reads 88.
    if (player)
        if (auto* car = player->GetComponent<CarController>())
            SetLabelText(speedLabel, std::to_string(static_cast<int>(car->currentSpeed + 0.5f)));
    // One active finish screen is enough. The controls are only ever switched off here, so
    // bringing them back is up to other code.
    bool finished = false;
    for (const auto& screen : finishScreens) finished = finished || (screen && screen->ActiveSelf());
    for (const auto& control : drivingControls)
        if (control && finished && control->ActiveSelf()) control->SetActive(false);
}

SL_REGISTER(StreetHud)
void StreetHud::Reflect(ClassInfo<StreetHud>& c) {
    c.Name("StreetHud")
        .Field("speedLabel", &StreetHud::speedLabel)
        .Field("player", &StreetHud::player)
        .Field("drivingControls", &StreetHud::drivingControls)
        .Field("finishScreens", &StreetHud::finishScreens);
}

namespace {
// Being topmost matters because a key has no position: without that test it could press a button
// covered by a dialog.
bool Usable(const Button* b) {
    return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled && b->isEnabled && UiSystem::Current() &&
           UiSystem::Current()->IsTopmost(*b);
}
}  // namespace

// The two named buttons are handled apart from the HUD's own, so they lose the focus even if they
// lie outside it. This runs once, so a button added to the HUD later is not covered.
void StreetKeyControls::Start() {
    // The driving buttons are played by their own keys, never by the focus.
    for (const auto& b : {nosButton, resetButton})
        if (b) b->focusable = false;
    if (hud)
        for (Button* b : hud->GetComponentsInChildren<Button>(true)) b->focusable = false;
}

bool StreetKeyControls::Driving() const { return hud && hud->ActiveInHierarchy(); }

// The first usable button in list order wins, so the order sets the priority when several are
// showing.
Button* StreetKeyControls::Confirm() const {
    for (const auto& b : confirmButtons)
        if (Usable(b.Get())) return b.Get();
    return nullptr;
}

// Steering keys are claimed while the HUD is up although Update does not act on them. Enter is
// claimed only while there is a button to confirm, and is otherwise left free.
bool StreetKeyControls::ClaimsKey(Key key) const {
    switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::N:
        case Key::R:
            return Driving();
        case Key::Enter:
            return Confirm() != nullptr;
        default:
            return false;
    }
}

bool StreetKeyControls::ClaimsPadButton(PadButton button) const {
    switch (button) {
        case PadButton::A:
        case PadButton::B:
        case PadButton::X:
        case PadButton::Y:
        case PadButton::LeftShoulder:
        case PadButton::RightShoulder:
        case PadButton::DpadUp:
        case PadButton::DpadDown:
        case PadButton::DpadLeft:
        case PadButton::DpadRight:
            return Driving();
        default:
            return false;
    }
}

void StreetKeyControls::Update() {
    // Key and pad inputs share one condition, so pressing several in the same frame still gives a
    // single click. Usable also rejects an empty reference before Click is called.
    if ((Input::GetKeyDown(Key::N) || Input::GetPadButtonDown(PadButton::Y) ||
         Input::GetPadButtonDown(PadButton::RightShoulder)) &&
        Usable(nosButton.Get()))
        nosButton->Click();
    if ((Input::GetKeyDown(Key::R) || Input::GetPadButtonDown(PadButton::LeftShoulder)) && Usable(resetButton.Get()))
        resetButton->Click();
    if (Input::GetKeyDown(Key::Enter))
        if (Button* b = Confirm()) b->Click();
}

SL_REGISTER(StreetKeyControls)
void StreetKeyControls::Reflect(ClassInfo<StreetKeyControls>& c) {
    c.Name("StreetKeyControls")
        .Field("nosButton", &StreetKeyControls::nosButton)
        .Field("resetButton", &StreetKeyControls::resetButton)
        .Field("hud", &StreetKeyControls::hud)
        .Field("confirmButtons", &StreetKeyControls::confirmButtons);
}

}  // namespace sl
