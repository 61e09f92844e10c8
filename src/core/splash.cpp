#include "core/splash.h"

#include "ads/app_open_ad_controller.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/profile_store.h"

namespace sl {

SL_REGISTER(Splash)
void Splash::Reflect(ClassInfo<Splash>& c) {
    c.Name("Splash")
        .Field("CompanyLogo", &Splash::CompanyLogo)
        .Field("GameLogo", &Splash::GameLogo)
        .Field("Disclaimer", &Splash::Disclaimer)
        .Field("WelcomeScreen", &Splash::WelcomeScreen)
        .Field("AppOpen", &Splash::AppOpen)
        .Field("gameStarted", &Splash::gameStarted)
        .ReadOnly("logosShowing", &Splash::LogosShowing)
        .Message("LoadGarage", &Splash::LoadGarage)
        .Message("SkipLogos", &Splash::SkipLogos);
}

void Splash::Awake() { Time::targetFrameRate = kFrameRate; }

void Splash::Start() {
    logosShowing_ = true;
    logosEndAt_ = Time::time + 2 * kLogoSeconds;
    StartSequence("SplashSequence", SplashSequence());
    // The counter is 0 on the first start and grows by one on every later one.
    maySkip_ = ProfileStore::HasKey(keys::kGameStarted);
    if (!maySkip_) {
        ProfileStore::SetInt(keys::kGameStarted, 0);
    } else {
        gameStarted = ProfileStore::GetInt(keys::kGameStarted);
        ProfileStore::SetInt(keys::kGameStarted, mathf::SaturatingAdd(gameStarted, 1));
    }
}

Sequence Splash::SplashSequence() {
    co_await Wait(kLogoSeconds);
    if (CompanyLogo) CompanyLogo->SetActive(false);
    if (GameLogo) GameLogo->SetActive(true);
    co_await Wait(kLogoSeconds);
    EndLogos();
    AskForAppOpenAd();
}

void Splash::EndLogos() {
    logosShowing_ = false;
    if (CompanyLogo) CompanyLogo->SetActive(false);
    if (GameLogo) GameLogo->SetActive(false);
    if (ProfileStore::HasKey(keys::kWelcome)) {
        if (Disclaimer) Disclaimer->SetActive(true);
    } else if (WelcomeScreen) {
        WelcomeScreen->SetActive(true);
    }
}

void Splash::AskForAppOpenAd() {
    adRequestWaiting_ = false;
    if (AppOpen) AppOpen->ShowAppOpenAd();
}

// A skipped launch asks for its ad once one is ready, and at the latest when the logos would have
// ended, so it is asked for as a launch that ran its logos asks: a ready ad shown, no extra load.
void Splash::AskWhenReady() {
    if (adRequestWaiting_ && (Time::time >= logosEndAt_ || (AppOpen && AppOpen->HasAppOpenAd()))) AskForAppOpenAd();
}

void Splash::Update() {
    if (logosShowing_ && maySkip_ && SkipPressed()) SkipLogos();
    AskWhenReady();
}

void Splash::SkipLogos() {
    if (!logosShowing_) return;
    StopSequence("SplashSequence");
    EndLogos();
    adRequestWaiting_ = true;
    AskWhenReady();
}

bool Splash::SkipPressed() {
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) return true;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        // The debug overlay and fullscreen keys keep their own meaning.
        if (key != Key::F3 && key != Key::F11 && Input::GetKeyDown(key)) return true;
    }
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (Input::GetPadButtonDown(static_cast<PadButton>(b))) return true;
    return false;
}

void Splash::LoadGarage() {
    if (adRequestWaiting_) AskForAppOpenAd();
    LoadLevelRecord::LevelName = "Garage";
    LoadScene("Loading");
}

}  // namespace sl
