#pragma once

namespace sl {

class GameObject;

// The settings menu's row of shift cues, filling `parent` (552 x 36 canvas units): the colour-blind
// band palette and the sound where the perfect band starts, each a switch that says whether it is on
// and stores the choice at once.
void BuildShiftCueSettings(GameObject* parent);

}  // namespace sl
