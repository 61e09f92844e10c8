/*
 * Each button has its own copy of this component, but they act on shared state: the game's time
 * scale, the paused audio, the ad object and the name of the next level. Pausing changes time and
 * sound, and both Resume and Leave must put them back. Leave then hands the scene's name to the
 * loading screen.
 */
#include "track/pause_control.h"

#include "career/reward_timer.h"
#include "core/load_level.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {

void PauseControl::Start() {
    if (GameManager::GameType == game_type::kWelcome) {
        fx::SetActive(MainMenuButton, false);
        SetLabelText(TipLabel, kWelcomeTip);
    }
    FullScreenAd = Ref<GameObject>(Find("Interstitial Ad"));
    SendAd("LoadAd");
    FindRewardTimer();
}

void PauseControl::FindRewardTimer() {
    // A timer that is already set is kept, which makes it cheap to call this again from Leave.
    if (rewardTimer) return;
    if (GameObject* system = Find("RewardSystem")) rewardTimer = Ref<RewardTimer>(system->GetComponent<RewardTimer>());
}

void PauseControl::OnClick() {
    // The flags are tested one by one, not as alternatives, so a button with several set runs each
    // action in turn.
    if (isPause) Pause();
    if (isResume) Resume();
    if (isRestart) Leave(ActiveSceneName());
    if (isMainMenu) Leave("Garage");
}

void PauseControl::Pause() {
    fx::SetActive(PauseMenu, true);
    // Stopping time here would not stop the other players, so an online race skips both the ad and
    // the freeze; its sound is still paused.
    if (GameManager::GameType != game_type::kMultiplayer) {
        RequestPauseAd();
        Time::timeScale = 0;
    } else {
        fx::SetActive(RestartButton, false);
    }
    fx::PauseAllAudio(true);
}

// Pauses take turns between the two ad requests, across races and launches.
void PauseControl::RequestPauseAd() {
    // The first pause reads 0, sends ShowBanner and stores 1; the next sends ShowKavorBanner and
    // stores 0. Another stored value sends nothing and stays.
    const int turn = PlainPrefs::GetInt(keys::kPauseAd);  // absent reads 0
    if (turn == 0) {
        SendAd("ShowBanner");
        PlainPrefs::SetInt(keys::kPauseAd, 1);
    } else if (turn == 1) {
        SendAd("ShowKavorBanner");
        PlainPrefs::SetInt(keys::kPauseAd, 0);
    }
}

void PauseControl::Resume() {
    Time::timeScale = 1;
    fx::PauseAllAudio(false);
    SendAd("LoadAd");
    fx::SetActive(PauseMenu, false);
}

void PauseControl::Leave(const std::string& scene) {
    // The time scale is global and outlasts the scene, so without this the next one would start
    // frozen.
    Time::timeScale = 1;
    // A button inside the menu may be pressed before its first frame has run its Start.
    FindRewardTimer();
    if (isRace && rewardTimer) rewardTimer->RaceHideBottom();
    fx::PauseAllAudio(false);
    // Set before the load, so that the name is in place when the loading scene starts.
    LoadLevel::LevelName = scene;
    LoadScene("Loading");
}

void PauseControl::SendAd(const char* message) {
    if (FullScreenAd) FullScreenAd->SendMessage(message);
}

// BuildPauseMenu hooks its buttons up by the name "OnClick", so the message registered below must
// keep it.
SL_REGISTER(PauseControl)
void PauseControl::Reflect(ClassInfo<PauseControl>& c) {
    using T = PauseControl;
    c.Name("PauseControl")
        .Field("isPause", &T::isPause)
        .Field("isResume", &T::isResume)
        .Field("isRestart", &T::isRestart)
        .Field("isMainMenu", &T::isMainMenu)
        .Field("PauseMenu", &T::PauseMenu)
        .Field("MainMenuButton", &T::MainMenuButton)
        .Field("RestartButton", &T::RestartButton)
        .Field("TipLabel", &T::TipLabel)
        .Field("isRace", &T::isRace)
        .Field("rewardTimer", &T::rewardTimer)
        .Field("FullScreenAd", &T::FullScreenAd)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
