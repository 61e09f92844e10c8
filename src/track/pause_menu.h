#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/layout.h"

namespace sl {

class GameObject;
class PauseControl;

// The keyboard and gamepad way into the pause menu: Escape, P or the pad's Start presses the pause
// button while it is on screen and takes touches, and while the menu is open the same keys (or the
// pad's B) press resume. Keys never pause a game something else has already frozen (a tutorial page).
class PauseKeys : public Component {
    SL_COMPONENT(PauseKeys)
public:
    Ref<PauseControl> PauseButton;
    Ref<PauseControl> ResumeButton;
    Ref<GameObject> PauseMenu;

    void Update() override;

    static bool PausePressed();
};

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
// last child of `canvas`, over the race's other screens; each button a PauseControl, and the keys that
// open and close it.
PauseMenu BuildPauseMenu(GameObject* hud, GameObject* canvas, const PauseMenuOptions& options = {});

}  // namespace sl
