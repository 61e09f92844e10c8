#include "drag/drag_key_controls.h"

#include "drag/gas_pedal.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace sl {
namespace {

bool Usable(const Ref<Button>& b) { return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled; }

}  // namespace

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
