#include "drag/drag_key_controls.h"

#include "drag/gas_pedal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace sl {
namespace {

// A key works a control only where a finger would: the control is there, takes touches, and nothing
// drawn over it (a tutorial page, a pop-up) takes the touch first.
bool Claimable(const Button* b) {
    return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled && UiSystem::IsTopmost(*b);
}

bool Usable(const Ref<Button>& b) { return Claimable(b.Get()); }

// Whether the next frame's Update may see a press that works a control. Only the input system moves
// the keys and pads on between frames; without one (the balancing simulator races without) they stay
// as they are now, so only a press already showing can come again.
bool PressMayCome() {
    if (Engine* e = Engine::CurrentOrNull(); e && e->Get<InputSystem>()) return true;
    for (Key k : {Key::Up, Key::Enter, Key::N})
        if (Input::GetKeyDown(k)) return true;
    for (PadButton b :
         {PadButton::RightShoulder, PadButton::X, PadButton::Y, PadButton::LeftShoulder, PadButton::Start})
        if (Input::GetPadButtonDown(b)) return true;
    return Input::GetPadAxis(PadAxis::LeftTrigger) > 0.5f;
}

}  // namespace

void DragKeyControls::Start() {
    Button* pedalButton = pedal ? pedal->GetComponent<Button>() : nullptr;
    for (Button* b : {pedalButton, gearButton.Get(), nosButton.Get(), skipButton.Get()})
        if (b) b->focusable = false;
}

bool DragKeyControls::ClaimsKey(Key key) const {
    switch (key) {
        case Key::Space:
            return pedal && Claimable(pedal->GetComponent<Button>());
        case Key::Up:
            return Claimable(gearButton.Get());
        case Key::Enter:
            return Claimable(gearButton.Get()) || Claimable(skipButton.Get());
        case Key::N:
            return Claimable(nosButton.Get());
        default:
            return false;
    }
}

bool DragKeyControls::ClaimsPadButton(PadButton button) const {
    switch (button) {
        case PadButton::A:
            return pedal && Claimable(pedal->GetComponent<Button>());
        case PadButton::RightShoulder:
        case PadButton::X:
            return Claimable(gearButton.Get());
        case PadButton::Y:
        case PadButton::LeftShoulder:
            return Claimable(nosButton.Get());
        case PadButton::Start:
            return Claimable(skipButton.Get());
        default:
            return false;
    }
}

void DragKeyControls::Update() {
    // A key held while the pedal is covered counts from the moment the pedal can be reached. With
    // nothing held there is nothing to press or let go, so the pedal need not be looked for.
    bool want = Input::GetKey(Key::Space) || Input::GetPadButton(PadButton::A) ||
                Input::GetPadAxis(PadAxis::RightTrigger) > 0.5f;
    if (want || held_) {
        bool pedalThere = pedal && Claimable(pedal->GetComponent<Button>());
        if (!pedalThere) {
            held_ = false;  // the pedal went away at the launch; a key still held means nothing now
        } else if (want != held_) {
            held_ = want;
            pedal->OnPress(want);
        }
    }

    bool trigger = Input::GetPadAxis(PadAxis::LeftTrigger) > 0.5f;
    bool triggerDown = trigger && !triggerWasDown_;
    triggerWasDown_ = trigger;
    // A key works a control that was there before the key went down: the Enter that closes a tutorial
    // page does not also shift with the button the page uncovers.
    if ((Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Enter) ||
         Input::GetPadButtonDown(PadButton::RightShoulder) || Input::GetPadButtonDown(PadButton::X)) &&
        gearReady_ && Usable(gearButton))
        gearButton->Click();
    if ((Input::GetKeyDown(Key::N) || Input::GetPadButtonDown(PadButton::Y) ||
         Input::GetPadButtonDown(PadButton::LeftShoulder) || triggerDown) &&
        nosReady_ && Usable(nosButton))
        nosButton->Click();
    if ((Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(PadButton::Start)) && skipReady_ &&
        Usable(skipButton))
        skipButton->Click();
}

// After the frame's sequences, which show and hide tutorial pages.
void DragKeyControls::LateUpdate() {
    if (!PressMayCome()) {
        gearReady_ = nosReady_ = skipReady_ = false;
        return;
    }
    // One look at what covers the screen for all three controls.
    auto reachable = [](const Ref<Button>& b) -> const Widget* {
        const Button* button = b.Get();
        return button && button->gameObject()->ActiveInHierarchy() && button->touchEnabled ? button : nullptr;
    };
    const Widget* controls[] = {reachable(gearButton), reachable(nosButton), reachable(skipButton)};
    bool ready[] = {false, false, false};
    UiSystem::AreTopmost(controls, ready);
    gearReady_ = ready[0];
    nosReady_ = ready[1];
    skipReady_ = ready[2];
}

SL_REGISTER(DragKeyControls)
void DragKeyControls::Reflect(ClassInfo<DragKeyControls>& c) {
    c.Name("DragKeyControls")
        .Field("pedal", &DragKeyControls::pedal)
        .Field("gearButton", &DragKeyControls::gearButton)
        .Field("nosButton", &DragKeyControls::nosButton)
        .Field("skipButton", &DragKeyControls::skipButton);
}

}  // namespace sl
