#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class GasPedal;
class Button;

// Keyboard and gamepad for the drag race's on-screen controls: Space (pad A or right trigger) holds the
// gas pedal, Up or Enter (pad right shoulder or X) presses the gear button, N (pad Y or left shoulder)
// the nitro button. Each acts only while its on-screen control is there and takes touches, exactly as a
// finger on it would.
class DragKeyControls : public Component {
    SL_COMPONENT(DragKeyControls)
public:
    Ref<GasPedal> pedal;
    Ref<Button> gearButton;
    Ref<Button> nosButton;

    void Update() override;

private:
    bool held_ = false;
    bool triggerWasDown_ = false;
};

}  // namespace sl
