/*
 * Runs the season pass: restores its state from the profile, sells it for gold and turns waiting
 * race points into ranks. Start loads the saved rank, tier and threshold and then starts
 * UpdateValue, which feeds points into the bar and calls NextTier at each full one. The SeasonTier
 * objects read CurrentTier and SeasonPurchased back from this manager, so both must be up to date
 * before ReCheckTiers runs. Progress lives in the profile, and the fields are working copies of
 * it.
 */
#include "career/season_manager.h"

#include "career/season_content.h"
#include "career/season_tier.h"
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "menus/popup_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

#include <algorithm>

namespace sl {

// Has to run before Start, which builds its profile keys from Season. PointsToNextRank is only the
// opening threshold: once a grown one is saved, Start and PurchaseSeason take that instead. The
// tier rewards go to the tiers through SeasonTier::UseReward.
void SeasonManager::UseContent(const SeasonContent& season) {
    Season = season.Season;
    SeasonCost = season.SeasonCost;
    PointsToNextRank = season.PointsToNextRank;
    myDelay = season.myDelay;
}

// Past the last rank the label stays on the last tier instead of naming one that does not exist.
void SeasonManager::ShowTier(int tier) { SetLabelText(TierLabel, "Tier " + std::to_string(std::min(tier, kLastRank))); }

// Completion is tested first because a completed season is also a purchased one. Before the
// purchase PointsLabel keeps whatever text it has.
void SeasonManager::ShowProgress() {
    SetLabelText(RankLabel, "RANK " + std::to_string(CurrentRank) + " / " + std::to_string(kLastRank));
    if (isCompleted)
        SetLabelText(PointsLabel, "ALL " + std::to_string(kLastRank) + " RANKS REACHED");
    else if (SeasonPurchased)
        SetLabelText(PointsLabel, std::to_string(myLastPoints) + " / " + std::to_string(PointsToNextRank) + " POINTS");
}

void SeasonManager::ReCheckTiers() {
    for (const Ref<GameObject>& tier : Tiers)
        if (tier)
            if (auto* t = tier->GetComponent<SeasonTier>()) t->ReCheckTier();
}

void SeasonManager::ShowCompleted() {
    fx::SetActive(SeasonCompleted, true);
    fx::SetActive(PlayNewText, true);
    fx::SetActive(ActivatedPanel, false);
    fx::SetActive(PlayText, false);
}

void SeasonManager::Start() {
    if (!creditManager) creditManager = Find("CreditManager");
    Gold = ProfileStore::GetInt(keys::kGold);
    const std::string seasonKey = keys::SeasonKey(Season);
    // First visit: writing the locked state and tier 0 makes the key exist, so later visits go on
    // to the purchase check below.
    if (!ProfileStore::HasKey(seasonKey)) {
        ProfileStore::SetString(seasonKey, keys::kLocked);
        ProfileStore::SetInt(keys::SeasonTierKey(Season), 0);
        ShowTier(CurrentTier);
        ShowProgress();
        return;
    }
    if (ProfileStore::GetString(seasonKey) != keys::kPurchased) return;  // locked: the buy button stays
    SeasonPurchased = true;
    if (ProfileStore::GetString(keys::kSeasonCompleted) == keys::kYes) {
        ShowCompleted();
        fx::SetActive(BuyButton, false);
        fx::SetActive(BuyText, false);
        // Must be set before ShowProgress, which picks the final text by it.
        isCompleted = true;
        CurrentTier = ProfileStore::GetInt(keys::SeasonTierKey(Season));
        CurrentRank = ProfileStore::GetInt(keys::kCurrentRank);
        ShowTier(CurrentTier + 1);
        ReCheckTiers();
        ShowProgress();
        return;
    }
    fx::SetActive(BuyButton, false);
    fx::SetActive(BuyText, false);
    fx::SetActive(ActivatedPanel, true);
    fx::SetActive(PlayText, true);
    ProfileStore::SetString(keys::kSeasonActivated, keys::kYes);
    if (ProfileStore::HasKey(keys::SeasonTierKey(Season))) {
        CurrentTier = ProfileStore::GetInt(keys::SeasonTierKey(Season));
        ShowTier(CurrentTier + 1);
    }
    CurrentRank = ProfileStore::GetInt(keys::kCurrentRank);
    // Besides redrawing, this pays any passed tier that has no paid marker yet.
    ReCheckTiers();
    CurrentPoints = ProfileStore::GetInt(keys::kCurrentPoints);
    // The threshold grows with the ranks, so the saved value wins; the content's value is stored
    // only when there is none.
    if (ProfileStore::HasKey(keys::kPointsToNextRank))
        PointsToNextRank = ProfileStore::GetInt(keys::kPointsToNextRank);
    else
        ProfileStore::SetInt(keys::kPointsToNextRank, PointsToNextRank);
    TotalRankVal = static_cast<float>(PointsToNextRank);
    SetLabelText(NextRankLabel, std::to_string(PointsToNextRank));
    SliderVal = ProfileStore::GetFloat(keys::kSliderVal);
    // Both bars start at the saved level. While points are counted only mySlider moves, and
    // mySliderLast_XP keeps the old level until a rank up resets it to 0.
    if (mySliderLast_XP) mySliderLast_XP->SetValue(SliderVal);
    if (mySlider) mySlider->SetValue(SliderVal);
    TotalPoints = AddToBalance(keys::kTotalPoints, CurrentPoints);
    myLastPoints = ProfileStore::GetInt(keys::kLastPoints);
    ShowProgress();
    StartSequence("UpdateValue", UpdateValue());
}

// After the delay all points are counted in one go, since the loop itself never waits. Going point
// by point lets the surplus run on against the new threshold. With a threshold of 100, 95 points
// in the bar and 10 waiting, the fifth point fills it; NextTier raises the threshold to 150 and
// the other five leave the bar at 5 / 150.
Sequence SeasonManager::UpdateValue() {
    co_await Wait(myDelay);
    for (myLocalVal = 0; myLocalVal < CurrentPoints; ++myLocalVal) {
        ++myLastPoints;
        SliderVal = static_cast<float>(myLastPoints) / TotalRankVal;
        if (SliderVal >= 1.0f) {
            SliderVal = 0;
            if (mySlider) mySlider->SetValue(0);
            if (mySliderLast_XP) mySliderLast_XP->SetValue(0);
            myLastPoints = 0;
            NextTier();
        } else if (mySlider) {
            mySlider->SetValue(SliderVal);
        }
    }
    ProfileStore::SetFloat(keys::kSliderVal, SliderVal);
    ProfileStore::SetInt(keys::kLastPoints, myLastPoints);
    // Clearing the waiting points keeps the next visit from counting them into the bar again.
    ProfileStore::SetInt(keys::kCurrentPoints, 0);
    CurrentPoints = 0;
    ShowProgress();
}

void SeasonManager::NextTier() {
    if (CurrentRank < kLastRank) {
        ++CurrentRank;
        ProfileStore::SetInt(keys::kCurrentRank, CurrentRank);
        // Tested before CurrentTier goes up, so tiers 0 to 7 give eight increases and later ranks
        // keep the last threshold. The cast drops the fraction: 100 becomes 150, 225, 337, 505,
        // 757, 1135, 1702 and finally 2553.
        if (CurrentTier <= 7) PointsToNextRank = static_cast<int>(static_cast<float>(PointsToNextRank) * 1.5f);
        ProfileStore::SetInt(keys::kPointsToNextRank, PointsToNextRank);
        TotalRankVal = static_cast<float>(PointsToNextRank);
        SetLabelText(NextRankLabel, std::to_string(PointsToNextRank));
        // Raised and saved before ReCheckTiers, because each tier compares itself with this value.
        // Going from 0 to 1 marks tier 1 as passed, which pays it, and puts the ribbon on tier 2.
        ++CurrentTier;
        ProfileStore::SetInt(keys::SeasonTierKey(Season), CurrentTier);
        ShowTier(CurrentTier + 1);
        ReCheckTiers();
    }
    // Not an else: the call that reaches the last rank must also complete the season. Further full
    // bars leave the rank alone and only repeat this block.
    if (CurrentRank == kLastRank) {
        ShowCompleted();
        ProfileStore::SetString(keys::kSeasonCompleted, keys::kYes);
        isCompleted = true;
    }
}

void SeasonManager::PurchaseSeason() {
    // The buy button is hidden once bought; a second press (a script, a double tap) charges nothing.
    if (ProfileStore::GetString(keys::SeasonKey(Season)) == keys::kPurchased) return;
    // Read again from the profile, since the balance may have changed after Start.
    Gold = ProfileStore::GetInt(keys::kGold);
    if (Gold < SeasonCost) {
        // The popup is given this screen before the screen hides itself.
        if (PopUpOkay) PopUpOkay->BackMenu = gameObject();
        fx::SetActive(NoMoneyPopUp, true);
        gameObject()->SetActive(false);
        return;
    }
    Gold = AddToBalance(keys::kGold, -SeasonCost);
    RefreshWallet(creditManager);
    ProfileStore::SetString(keys::SeasonKey(Season), keys::kPurchased);
    ProfileStore::SetString(keys::kSeasonActivated, keys::kYes);
    // Set before ReCheckTiers and ShowProgress, as the tiers copy it and the points label depends
    // on it. Waiting points are not counted here; Start is what launches UpdateValue.
    SeasonPurchased = true;
    ShowTier(CurrentTier + 1);
    fx::SetActive(BuyButton, false);
    fx::SetActive(BuyText, false);
    fx::SetActive(ActivatedPanel, true);
    fx::SetActive(PlayText, true);
    if (ProfileStore::HasKey(keys::kPointsToNextRank)) PointsToNextRank = ProfileStore::GetInt(keys::kPointsToNextRank);
    SetLabelText(NextRankLabel, std::to_string(PointsToNextRank));
    ProfileStore::SetInt(keys::kPointsToNextRank, PointsToNextRank);
    TotalRankVal = static_cast<float>(PointsToNextRank);
    ReCheckTiers();
    ShowProgress();
}

// Copies the threshold once, so a later rise in NextTier does not reach this field.
void GetNextRank::Start() { PointsToNextRank = ProfileStore::GetInt(keys::kPointsToNextRank); }

SL_REGISTER(SeasonManager)
void SeasonManager::Reflect(ClassInfo<SeasonManager>& c) {
    using T = SeasonManager;
    c.Name("SeasonManager")
        .Field("Season", &T::Season)
        .Field("SeasonCost", &T::SeasonCost)
        .Field("PointsToNextRank", &T::PointsToNextRank)
        .Field("myDelay", &T::myDelay)
        .Field("Tiers", &T::Tiers)
        .Field("BuyButton", &T::BuyButton)
        .Field("BuyText", &T::BuyText)
        .Field("PlayText", &T::PlayText)
        .Field("PlayNewText", &T::PlayNewText)
        .Field("ActivatedPanel", &T::ActivatedPanel)
        .Field("SeasonCompleted", &T::SeasonCompleted)
        .Field("NoMoneyPopUp", &T::NoMoneyPopUp)
        .Field("PopUpOkay", &T::PopUpOkay)
        .Field("TierLabel", &T::TierLabel)
        .Field("NextRankLabel", &T::NextRankLabel)
        .Field("RankLabel", &T::RankLabel)
        .Field("PointsLabel", &T::PointsLabel)
        .Field("mySlider", &T::mySlider)
        .Field("mySliderLast_XP", &T::mySliderLast_XP)
        .Field("creditManager", &T::creditManager)
        .Field("Gold", &T::Gold)
        .Field("SeasonPurchased", &T::SeasonPurchased)
        .Field("isCompleted", &T::isCompleted)
        .Field("CurrentRank", &T::CurrentRank)
        .Field("CurrentTier", &T::CurrentTier)
        .Field("CurrentPoints", &T::CurrentPoints)
        .Field("TotalPoints", &T::TotalPoints)
        .Field("myLastPoints", &T::myLastPoints)
        .Field("myLocalVal", &T::myLocalVal)
        .Field("SliderVal", &T::SliderVal)
        .Field("TotalRankVal", &T::TotalRankVal)
        .Message("PurchaseSeason", &T::PurchaseSeason)
        .Message("NextTier", &T::NextTier);
}

SL_REGISTER(GetNextRank)
void GetNextRank::Reflect(ClassInfo<GetNextRank>& c) {
    c.Name("GetNextRank").Field("PointsToNextRank", &GetNextRank::PointsToNextRank);
}

}  // namespace sl
