#include "drag/drag_key_controls.h"

#include "drag/gas_pedal.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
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
    // A key held while the pedal is covered counts from the moment the pedal can be reached.
    bool pedalThere = pedal && Claimable(pedal->GetComponent<Button>());
    bool want = Input::GetKey(Key::Space) || Input::GetPadButton(PadButton::A) ||
                Input::GetPadAxis(PadAxis::RightTrigger) > 0.5f;
    if (!pedalThere) {
        held_ = false;  // the pedal went away at the launch; a key still held means nothing now
    } else if (want != held_) {
        held_ = want;
        pedal->OnPress(want);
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
    gearReady_ = Usable(gearButton);
    nosReady_ = Usable(nosButton);
    skipReady_ = Usable(skipButton);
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
