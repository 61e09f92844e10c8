#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/focus_navigator.h"

namespace sl {

class GasPedal;
class Button;

// Keyboard and gamepad for the drag race's on-screen controls: Space (pad A or right trigger) holds the
// gas pedal, Up or Enter (pad right shoulder or X) presses the gear button, N (pad Y or left shoulder)
// the nitro button, Enter (pad Start) the cut-scene's skip. Each acts only while its on-screen control is
// there, takes touches and is not covered by anything that takes them first (a tutorial page), exactly
// as a finger on it would. While a control can be worked its keys are claimed, so the menus' focus
// navigation leaves them alone, and the controls themselves are never focused.
class DragKeyControls : public Component, public KeyClaimer {
    SL_COMPONENT(DragKeyControls)
public:
    Ref<GasPedal> pedal;
    Ref<Button> gearButton;
    Ref<Button> nosButton;
    Ref<Button> skipButton;  // Enter (pad Start) skips the cut-scene while it is offered

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    bool ClaimsKey(Key key) const override;
    bool ClaimsPadButton(PadButton button) const override;

private:
    bool held_ = false;
    bool triggerWasDown_ = false;
    // Each control could be worked at the end of the last frame.
    bool gearReady_ = false;
    bool nosReady_ = false;
    bool skipReady_ = false;
};

}  // namespace sl
