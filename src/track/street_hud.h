#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/focus_navigator.h"

#include <vector>

namespace sl {

class Label;
class Button;

// The street race screen's live readings (the player's speed), and the driving controls put away once
// the finish menu or the reward card is up.
class StreetHud : public Component {
    SL_COMPONENT(StreetHud)
public:
    Ref<Label> speedLabel;
    Ref<GameObject> player;
    std::vector<Ref<GameObject>> drivingControls;
    std::vector<Ref<GameObject>> finishScreens;

    void LateUpdate() override;
};

// The street race on a keyboard or a gamepad: nitro (N, pad Y or right shoulder), the reset (R or pad
// left shoulder) and Enter on whichever of the race's cards is up, so a player never needs the mouse.
// Each works the same button a finger would, only while it can be pressed. While the car can be
// driven, the driving keys and pad controls belong to the car and never move the buttons' focus.
class StreetKeyControls : public Component, public KeyClaimer {
    SL_COMPONENT(StreetKeyControls)
public:
    Ref<Button> nosButton;
    Ref<Button> resetButton;
    Ref<GameObject> hud;                      // driving keys are claimed while it is shown
    std::vector<Ref<Button>> confirmButtons;  // in the order they are looked for

    void Start() override;
    void Update() override;
    bool ClaimsKey(Key key) const override;
    bool ClaimsPadButton(PadButton button) const override;
    bool ClaimsLeftStick() const override { return Driving(); }

private:
    bool Driving() const;
    Button* Confirm() const;
};

}  // namespace sl
