/*
 * Links a garage view to the RewardTimer that does the counting. Start finds the timer and opens
 * its menu if that has not happened yet, Update copies the timer's text each frame, and ShowStatus
 * opens the menu on request.
 */
#include "career/time_reward_manager.h"

#include "career/reward_timer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(TimeRewardManager)
void TimeRewardManager::Reflect(ClassInfo<TimeRewardManager>& c) {
    c.Name("TimeRewardManager")
        .Field("rewardTimer", &TimeRewardManager::rewardTimer)
        .Field("Blocker", &TimeRewardManager::Blocker)
        .Field("CheckLabel", &TimeRewardManager::CheckLabel)
        .Field("StatusTimerLabel", &TimeRewardManager::StatusTimerLabel)
        .Field("MiniTimer", &TimeRewardManager::MiniTimer)
        .Field("Available", &TimeRewardManager::Available)
        .Field("timer", &TimeRewardManager::timer)
        .Message("ShowStatus", &TimeRewardManager::ShowStatus);
}

void TimeRewardManager::Start() {
    // A timer already set on the component skips the search and the hand-over of the blocker and
    // this manager.
    if (!rewardTimer) {
        if (GameObject* system = Find("RewardSystem")) rewardTimer = system->GetComponent<RewardTimer>();
        if (rewardTimer) {
            rewardTimer->AssignBlocker(Blocker);
            rewardTimer->GetManager(Ref<TimeRewardManager>(this));
        }
    }
    if (!rewardTimer) return;
    // MenuShown lives on the timer, not here, so a new manager that meets the same timer does not
    // open the menu again.
    if (!rewardTimer->MenuShown) {
        rewardTimer->ShowMenuOnCall();  // the menu and the blocker assigned above
        rewardTimer->MenuShown = true;
    }
    // Taken once at Start; Update refreshes only the countdown text.
    Available = rewardTimer->ToClaim;
    if (CheckLabel) CheckLabel->text = rewardTimer->ToClaim && !MiniTimer ? "CLAIM NOW" : "CHECK STATUS";
}

void TimeRewardManager::Update() {
    if (!rewardTimer) return;
    timer = rewardTimer->TimerTxt;
    if (StatusTimerLabel) StatusTimerLabel->text = timer;
}

void TimeRewardManager::ShowStatus() {
    if (rewardTimer) rewardTimer->ShowMenuOnCall();
}

}  // namespace sl
