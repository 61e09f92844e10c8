#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class ControlsManager;
class GameObject;

// A button for one control scheme (steering buttons or tilt), in the settings menu or in the race's
// control-scheme chooser. In the chooser it also tells the race starter which instructions to show.
class ChangeControls : public Component {
    SL_COMPONENT(ChangeControls)
public:
    bool isTilt = false;
    bool isMenu = false;
    std::vector<Ref<GameObject>> SelectionSprite;  // 0 buttons, 1 tilt (settings menu)
    Ref<GameObject> Starter;                       // the race starter (chooser)
    int parm = 0;                                  // instruction panel sent with the buttons choice

    Ref<ControlsManager> ControlManager;

    void Start() override;
    void OnClick();
};

}  // namespace sl
