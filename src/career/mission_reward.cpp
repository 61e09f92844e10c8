/*
 * Pays out the reward card. Awake reads the race setup record to choose between a blueprint and a
 * random card, FlipNow runs the card effect, and Reward then writes the prize to the profile and
 * shows its face. The continue button comes on last, after the prize is stored. WireRewardCard
 * must have filled the references before the card is pressed.
 */
#include "career/mission_reward.h"

#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "fx/race_cards.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace sl {

// A mission played before gives no second blueprint: isBP stays false and Reward takes the random
// branch. WireRewardCard's fields are not read here, so it doesn't matter whether they are set
// yet.
void MissionReward::Awake() {
    AlreadyRewarded = GameManager::AlreadyPlayed;
    isBP = GameManager::AlreadyPlayed ? false : GameManager::RewardBluePrint;
}

void MissionReward::FlipNow() {
    // One card per screen: once flipped it is gone.
    if (flipped_) return;
    // Set before the sequence starts, so a second press during the effect can't pay twice.
    flipped_ = true;
    StartSequence("Flip", Flip());
}

Sequence MissionReward::Flip() {
    fx::SetActive(ButtonEffect, true);
    // Waits for a sixth of the clip: a 0.6 second clip would uncover the prize after 0.1 seconds.
    co_await Wait(fx::ClipLength(ButtonEffect.Get(), "ButtonEffect") / 6.0f);
    fx::SetActive(FlipCard, false);
    StartSequence(Reward());
}

void MissionReward::ShowReward() { StartSequence(Reward()); }

// An index that matches no entry hides every face.
void MissionReward::ShowFace(int face) {
    for (size_t i = 0; i < Rewards.size(); ++i) fx::SetActive(Rewards[i], static_cast<int>(i) == face);
}

Sequence MissionReward::Reward() {
    if (!isBP) {
        // Draws up to 7 pay mod points, higher ones pay tokens.
        if (Random::Range(0, 14) <= 7) {
            ShowFace(0);
            ModPoints = AddToBalance(keys::kModPoints, 2500);
        } else {
            ShowFace(1);
            myTokens = AddToBalance(keys::kToken, 3);
        }
    } else if (!AlreadyRewarded) {
        CarName = GameManager::BPCarName;
        // The starter car always needs three, whatever the roster has written.
        int needed = CarName == keys::kStarterCar ? keys::kStarterCarBluePrints
                                                  : ProfileStore::GetInt(keys::CarKey(CarName, keys::kTotalBluePrints));
        int owned = ProfileStore::GetInt(keys::CarKey(CarName, keys::kBluePrints));
        // Owning as many as needed counts as complete, so the stored number isn't raised past the
        // total here.
        if (owned < needed) {
            ShowFace(2);
            int count;
            if (GameManager::GameType == game_type::kWelcome) {
                SetLabelText(BPAmount_Label, "x 3");
                // The count is set outright, not added to what is owned.
                count = 3;
            } else {
                // With 3 of 5 owned this stores 4 and writes "x 1"; with 4 of 5 it stores 5 and
                // leaves the label's text alone.
                count = owned + 1;
                if (needed - owned >= 2) SetLabelText(BPAmount_Label, "x 1");
            }
            ProfileStore::SetInt(keys::CarKey(CarName, keys::kBluePrints), count);
            SetLabelText(BPCarName, GameManager::BPDisplayName);
        } else {
            // Complete already: pay a random card instead.
            isBP = false;
            // isBP is cleared first, so the new run takes the random branch instead of coming back
            // here. This run still goes on to the wait below.
            gameObject()->SendMessage("ShowReward");
        }
    }
    co_await Wait(1.5f);
    fx::SetActive(ContinueButton, true);
}

void MissionReward::BackToGarage() {
    // The target scene is recorded before the loading scene is requested.
    LoadLevelRecord::LevelName = "Garage";
    LoadScene("Loading");
}

MissionReward* WireRewardCard(const racecards::RewardCard& card) {
    auto* reward = card.screen->AddComponent<MissionReward>();
    // The order of the faces matters: Reward picks them by index.
    for (GameObject* face : card.faces) reward->Rewards.push_back(face);
    reward->BPCarName = card.carName;
    reward->BPAmount_Label = card.amount;
    reward->FlipCard = card.flip->gameObject();
    reward->ButtonEffect = card.effect;
    reward->ContinueButton = card.proceed->gameObject();
    // The handler names must match the messages registered in Reflect below.
    card.flip->AddOnClick(card.screen, "FlipNow");
    card.proceed->AddOnClick(card.screen, "BackToGarage");
    return reward;
}

SL_REGISTER(MissionReward)
void MissionReward::Reflect(ClassInfo<MissionReward>& c) {
    using T = MissionReward;
    c.Name("MissionReward")
        .Field("Rewards", &T::Rewards)
        .Field("FlipCard", &T::FlipCard)
        .Field("BPCarName", &T::BPCarName)
        .Field("BPAmount_Label", &T::BPAmount_Label)
        .Field("ContinueButton", &T::ContinueButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("AlreadyRewarded", &T::AlreadyRewarded)
        .Field("isBP", &T::isBP)
        .Field("CarName", &T::CarName)
        .Field("ModPoints", &T::ModPoints)
        .Field("myTokens", &T::myTokens)
        .Message("FlipNow", &T::FlipNow)
        .Message("ShowReward", &T::ShowReward)
        .Message("BackToGarage", &T::BackToGarage);
}

}  // namespace sl
