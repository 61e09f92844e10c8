#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

// Closes a pop-up or panel; as the exit confirmation's quit button it quits the game. It can also
// reopen the car series (after a prestige) or go back from the online set-up.
class CloseButton : public Component {
    SL_COMPONENT(CloseButton)
public:
    Ref<GameObject> myMain;
    bool isQuit = false;
    bool isPrestige = false;
    Ref<GameObject> CarSeriesMain;
    bool isConnect = false;
    Ref<GameObject> PreviousMenu;
    Ref<GameObject> SetupMultiplayer;

    void OnClick();

protected:
    // The quit, prestige and connect steps; true when the game quits.
    bool QuitOrReopen();
};

// The close button with a sound and, optionally, the panel's closing animation.
class NewCloseButton : public CloseButton {
    SL_COMPONENT(NewCloseButton)
public:
    bool hasReverseAnim = false;
    bool hasPreviousMenu = false;

    void OnClick();
};

}  // namespace sl
