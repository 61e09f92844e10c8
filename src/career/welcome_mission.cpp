/*
 * Fills the shared race setup with the fixed values of the welcome race, then plays the press
 * effect and loads the loading scene. OnClick writes the whole setup before it starts the Go
 * sequence, so the values are in place when the scene changes.
 */
#include "career/welcome_mission.h"

#include "core/race_setup.h"
#include "fx/press_effect.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

namespace sl {

void WelcomeMission::OnClick() {
    // One race per press: a second tap while the effect plays does not load twice.
    if (pressed_) return;
    // Nothing here sets this back, so one component starts one race at most.
    pressed_ = true;
    GameManager::GameType = game_type::kWelcome;
    GameManager::RaceTitle = "FOR ZORVEK";
    GameManager::RaceDetail = "PAYBACK";
    GameManager::myBonus = 3500;
    GameManager::RewardBluePrint = true;
    GameManager::BPCarName = "ZR3";
    GameManager::BPDisplayName = "Zephra ZR3";
    CarActivatorRecord::PlayerIndex = 0;
    LoadLevelRecord::LevelName = "DayTrack";
    StartSequence("Go", Go());
}

Sequence WelcomeMission::Go() {
    const float wait = fx::ShowPressEffect(ButtonEffect);
    // Without a wait time the scene loads straight away.
    if (wait > 0) co_await Wait(wait);
    LoadScene("Loading");
}

SL_REGISTER(WelcomeMission)
void WelcomeMission::Reflect(ClassInfo<WelcomeMission>& c) {
    c.Name("WelcomeMission")
        .Field("ButtonEffect", &WelcomeMission::ButtonEffect)
        .Message("OnClick", &WelcomeMission::OnClick);
}

}  // namespace sl
