#pragma once

namespace sl {

class GameObject;
class ChangeControls;
class DrivingModelButton;

// What BuildControlsSettings made.
struct ControlsSettings {
    GameObject* root = nullptr;
    ChangeControls* buttonsChoice = nullptr;
    ChangeControls* tiltChoice = nullptr;
    DrivingModelButton* racingChoice = nullptr;
    DrivingModelButton* arcadeChoice = nullptr;
};

// The controls part of the settings menu, filling `parent` (at least 560 x 400 canvas units): the
// steering scheme (BUTTONS or TILT) and the driving model (RACING or ARCADE), each choice a card that
// lights up when chosen. It shows the stored choices when it opens and makes sure the persistent
// "ControlsManager" exists.
ControlsSettings BuildControlsSettings(GameObject* parent);

}  // namespace sl
