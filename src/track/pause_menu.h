#pragma once

#include "platform/ui/layout.h"

namespace sl {

class GameObject;

struct PauseMenuOptions {
    bool isRace = true;  // the scene shows the timed reward's bottom bar
    // The pause button; by default in the top right-hand corner.
    ui::Place button = ui::At(32, 32, 64, 64).Anchor({1, 0});
};

// What BuildPauseMenu made.
struct PauseMenu {
    GameObject* pauseButton = nullptr;
    GameObject* menu = nullptr;  // inactive until paused
    GameObject* resumeButton = nullptr;
    GameObject* restartButton = nullptr;
    GameObject* mainMenuButton = nullptr;
    Label* tipLabel = nullptr;
};

// Builds the pause button under `hud` (it shows and hides with the race screen and sits under any page
// drawn over it) and the pause menu (RESUME, RESTART, MAIN MENU and a tip line over a dimmed race) as the
// last child of `canvas`, over the race's other screens; each button a PauseControl. Escape, P or the
// pad's Start press the pause button while it can be pressed and nothing covers it (a tutorial page, an
// ad); while the menu is open the same keys, or the pad's B, press RESUME.
PauseMenu BuildPauseMenu(GameObject* hud, GameObject* canvas, const PauseMenuOptions& options = {});

}  // namespace sl
