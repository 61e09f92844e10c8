#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class AppOpenAdController;
class GameObject;

// The start screen: the studio's logo, the game's logo, the app-open ad, then the disclaimer, or the
// welcome screen on a player's first run. It also counts the application's starts. After the first
// launch a click, a tap, a key or a pad button skips the logos to where their end would have led.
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
    void Update() override;
    // The way into the garage, through the loading screen.
    void LoadGarage();
    // Ends the logos now, as their end would: the app-open ad asked for, then the next screen.
    void SkipLogos();

    bool LogosShowing() const { return logosShowing_; }

private:
    Sequence SplashSequence();
    void EndLogos();
    static bool SkipPressed();

    bool logosShowing_ = false;
    bool maySkip_ = false;  // not on a player's first launch
};

}  // namespace sl
