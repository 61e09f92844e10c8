#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class GameObject;
class Label;
class RewardTimer;

// One button of the in-race pause menu; its flags say what it does, and a button with several carries
// them out in this order: pause (show the menu, ask for an ad on alternate pauses, stop the game's time
// and sound), resume, restart the race, back to the garage. Restart and the garage go through the
// loading screen and pay nothing. In an online race the game runs on under the menu and cannot be
// restarted; in the welcome race there is no way back to the garage.
class PauseControl : public Component {
    SL_COMPONENT(PauseControl)
public:
    bool isPause = false;
    bool isResume = false;
    bool isRestart = false;
    bool isMainMenu = false;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> MainMenuButton;
    Ref<GameObject> RestartButton;
    Ref<Label> TipLabel;
    bool isRace = false;  // the scene shows the timed reward's bottom bar
    Ref<RewardTimer> rewardTimer;

    Ref<GameObject> FullScreenAd;

    static constexpr const char* kWelcomeTip = "Restart the Race if you want to change the controls";

    void Start() override;
    void OnClick();

private:
    void Pause();
    void Resume();
    void Leave(const std::string& scene);
    void RequestPauseAd();
    void FindRewardTimer();
    void SendAd(const char* message);
};

}  // namespace sl
