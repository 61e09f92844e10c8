#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class Label;
class Button;

// The street race screen's live readings: the player's speed.
class StreetHud : public Component {
    SL_COMPONENT(StreetHud)
public:
    Ref<Label> speedLabel;
    Ref<GameObject> player;

    void LateUpdate() override;
};

// The street race on a keyboard or a gamepad: nitro (N, Shift, pad Y or right shoulder), the reset
// (R or pad left shoulder) and Enter or pad A on whichever of the race's panels is up, so a player
// never needs the mouse. Each works the same button a finger would, only while it is shown.
class StreetKeyControls : public Component {
    SL_COMPONENT(StreetKeyControls)
public:
    Ref<Button> nosButton;
    Ref<Button> resetButton;
    std::vector<Ref<Button>> confirmButtons;  // in the order they are looked for

    void Update() override;
};

}  // namespace sl
