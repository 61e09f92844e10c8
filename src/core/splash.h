#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class AppOpenAdController;
class GameObject;

// The start screen: the studio's logo, the game's logo, the app-open ad, then the disclaimer, or the
// welcome screen on a player's first run. It also counts the application's starts.
class Splash : public Component {
    SL_COMPONENT(Splash)
public:
    static constexpr int kFrameRate = 144;
    static constexpr float kLogoSeconds = 3.0f;

    Ref<GameObject> CompanyLogo;
    Ref<GameObject> GameLogo;
    Ref<GameObject> Disclaimer;
    Ref<GameObject> WelcomeScreen;
    Ref<AppOpenAdController> AppOpen;
    int gameStarted = 0;

    void Awake() override;
    void Start() override;
    // The way into the garage, through the loading screen.
    void LoadGarage();

private:
    Sequence SplashSequence();
};

}  // namespace sl
