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
    // Ends the logos now, as their end would: the next screen, and the app-open ad asked for as soon as
    // one is ready (at the latest when the logos would have ended, or when the player moves on).
    void SkipLogos();

    bool LogosShowing() const { return logosShowing_; }

private:
    Sequence SplashSequence();
    void EndLogos();
    void AskForAppOpenAd();
    void AskWhenReady();
    static bool SkipPressed();

    bool logosShowing_ = false;
    bool adRequestWaiting_ = false;
    float logosEndAt_ = 0;  // game time
    bool maySkip_ = false;  // not on a player's first launch
};

}  // namespace sl
