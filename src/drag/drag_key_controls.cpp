#include "drag/drag_key_controls.h"

#include "drag/gas_pedal.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace sl {
namespace {

bool Usable(const Ref<Button>& b) { return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled; }

bool Claimable(const Button* b) {
    return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled && UiSystem::IsTopmost(*b);
}

}  // namespace

void DragKeyControls::Start() {
    Button* pedalButton = pedal ? pedal->GetComponent<Button>() : nullptr;
    for (Button* b : {pedalButton, gearButton.Get(), nosButton.Get()})
        if (b) b->focusable = false;
}

bool DragKeyControls::ClaimsKey(Key key) const {
    switch (key) {
        case Key::Space:
            return pedal && Claimable(pedal->GetComponent<Button>());
        case Key::Up:
        case Key::Enter:
            return Claimable(gearButton.Get());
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
        default:
            return false;
    }
}

void DragKeyControls::Update() {
    bool pedalThere = pedal && pedal->gameObject()->ActiveInHierarchy();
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
    if ((Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Enter) ||
         Input::GetPadButtonDown(PadButton::RightShoulder) || Input::GetPadButtonDown(PadButton::X)) &&
        Usable(gearButton))
        gearButton->Click();
    if ((Input::GetKeyDown(Key::N) || Input::GetPadButtonDown(PadButton::Y) ||
         Input::GetPadButtonDown(PadButton::LeftShoulder) || triggerDown) &&
        Usable(nosButton))
        nosButton->Click();
}

SL_REGISTER(DragKeyControls)
void DragKeyControls::Reflect(ClassInfo<DragKeyControls>& c) {
    c.Name("DragKeyControls")
        .Field("pedal", &DragKeyControls::pedal)
        .Field("gearButton", &DragKeyControls::gearButton)
        .Field("nosButton", &DragKeyControls::nosButton);
}

}  // namespace sl
