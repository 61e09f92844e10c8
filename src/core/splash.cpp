#include "core/splash.h"

#include "ads/app_open_ad_controller.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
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
        .Message("LoadGarage", &Splash::LoadGarage);
}

void Splash::Awake() { Time::targetFrameRate = kFrameRate; }

void Splash::Start() {
    StartSequence("SplashSequence", SplashSequence());
    // The counter is 0 on the first start and grows by one on every later one.
    if (!ProfileStore::HasKey(keys::kGameStarted)) {
        ProfileStore::SetInt(keys::kGameStarted, 0);
    } else {
        gameStarted = ProfileStore::GetInt(keys::kGameStarted);
        ProfileStore::SetInt(keys::kGameStarted, gameStarted + 1);
    }
}

Sequence Splash::SplashSequence() {
    co_await Wait(kLogoSeconds);
    if (CompanyLogo) CompanyLogo->SetActive(false);
    if (GameLogo) GameLogo->SetActive(true);
    co_await Wait(kLogoSeconds);
    if (GameLogo) GameLogo->SetActive(false);
    if (AppOpen) AppOpen->ShowAppOpenAd();
    if (ProfileStore::HasKey(keys::kWelcome)) {
        if (Disclaimer) Disclaimer->SetActive(true);
    } else if (WelcomeScreen) {
        WelcomeScreen->SetActive(true);
    }
}

void Splash::LoadGarage() {
    LoadLevelRecord::LevelName = "Garage";
    LoadScene("Loading");
}

}  // namespace sl
