/*
 * Draws one tier of the season and pays its reward the first time it is seen as passed. UseReward
 * supplies the tier's number and amounts, and the manager's CurrentTier decides between locked,
 * active and passed. Start only draws, while ReCheckTier also pays; a marker in the profile for
 * each season and tier keeps repeated redraws from paying again.
 */
#include "career/season_tier.h"

#include "career/season_content.h"
#include "career/season_manager.h"
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

// The flags are derived from the amounts, so a kind the tier does not pay is skipped in AddReward
// and never credited as 0.
void SeasonTier::UseReward(const SeasonTierReward& reward, int season) {
    MyTier = reward.MyTier;
    Season = season;
    isMod = reward.myModPoints > 0;
    myModPoints = reward.myModPoints;
    isToken = reward.myToken > 0;
    myToken = reward.myToken;
    isMoney = reward.myMoney > 0;
    myMoney = reward.myMoney;
    isGold = reward.myGold > 0;
    myGold = reward.myGold;
    isBluePrint = reward.RewardBluePrints > 0;
    CarName = reward.CarName;
    TotalBluePrints = reward.TotalBluePrints;
    RewardBluePrints = reward.RewardBluePrints;
    isLast = reward.isLast;
}

void SeasonTier::Start() {
    if (ProfileStore::GetString(keys::kSeasonActivated) == keys::kYes ||
        ProfileStore::GetString(keys::kSeasonCompleted) == keys::kYes)
        Show(false);
}

void SeasonTier::ReCheckTier() { Show(true); }

// CurrentTier counts the tiers already passed while MyTier starts at 1, hence the shift by one.
// With CurrentTier at 3, tiers 1 to 3 get the checkmark, tier 4 the ribbon and tier 5 onwards the
// lock. At 30 every tier is passed and none has the ribbon.
void SeasonTier::Show(bool pay) {
    if (!seasonManager) return;
    CurrentTier = seasonManager->CurrentTier;
    SeasonPurchased = seasonManager->SeasonPurchased;
    const int mine = MyTier - 1;
    if (CurrentTier < mine) {
        fx::SetActive(LockIcon, true);
    } else if (CurrentTier == mine) {
        fx::SetActive(LockIcon, false);
        fx::SetActive(ButtonEffect, true);
        fx::SetActive(ActiveRibbon, true);
    } else {
        fx::SetActive(LockIcon, false);
        fx::SetActive(ActiveRibbon, false);
        fx::SetActive(ButtonEffect, false);
        fx::SetActive(Checkmark, true);
        if (pay) AddReward();
    }
}

void SeasonTier::Refresh() {
    if (creditManager) creditManager->UpdateCredits();
}

void SeasonTier::AddReward() {
    // The key with a tier number marks that tier as paid; the one with the season alone holds the
    // count of passed tiers.
    const std::string done = keys::SeasonTierKey(Season, MyTier);
    if (ProfileStore::HasKey(done)) {
        Log::Diagnostic("Reawrd Alrady Added");
        return;
    }
    // The marker is written with each kind paid, but it is tested only once above, so a tier with
    // both money and gold still pays both.
    auto pay = [&](bool has, std::string_view key, int amount) {
        if (!has) return;
        AddToBalance(key, amount);
        Refresh();
        ProfileStore::SetString(done, keys::kDone);
    };
    pay(isMod, keys::kModPoints, myModPoints);
    pay(isToken, keys::kToken, myToken);
    pay(isMoney, keys::kMoney, myMoney);
    pay(isGold, keys::kGold, myGold);
    if (isBluePrint) {
        const std::string totalKey = keys::CarKey(CarName, keys::kTotalBluePrints);
        // The car's blueprint total is seeded from the tier only when the profile has none, so an
        // existing total stays in force.
        if (!ProfileStore::HasKey(totalKey)) ProfileStore::SetInt(totalKey, TotalBluePrints);
        const int total = ProfileStore::GetInt(totalKey);
        const std::string ownedKey = keys::CarKey(CarName, keys::kBluePrints);
        // Blueprints are added only for a car that has a profile entry and is still below its
        // total. Otherwise nothing is added, yet the tier is marked as paid all the same.
        if (ProfileStore::HasKey(keys::CarKey(CarName))) {
            BluePrintsFound = ProfileStore::GetInt(ownedKey);
            if (BluePrintsFound < total) AddToBalance(ownedKey, RewardBluePrints);
        }
        ProfileStore::SetString(done, keys::kDone);
        // The last tier sets the owned count straight to the total, whatever was added above, so
        // the prize car's set is full.
        if (isLast) {
            ProfileStore::SetString(keys::kSeasonCompleted, keys::kYes);
            ProfileStore::SetInt(ownedKey, total);
        }
    }
}

SL_REGISTER(SeasonTier)
void SeasonTier::Reflect(ClassInfo<SeasonTier>& c) {
    using T = SeasonTier;
    c.Name("SeasonTier")
        .Field("MyTier", &T::MyTier)
        .Field("Season", &T::Season)
        .Field("seasonManager", &T::seasonManager)
        .Field("creditManager", &T::creditManager)
        .Field("LockIcon", &T::LockIcon)
        .Field("Checkmark", &T::Checkmark)
        .Field("ActiveRibbon", &T::ActiveRibbon)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("isMod", &T::isMod)
        .Field("myModPoints", &T::myModPoints)
        .Field("isToken", &T::isToken)
        .Field("myToken", &T::myToken)
        .Field("isMoney", &T::isMoney)
        .Field("myMoney", &T::myMoney)
        .Field("isGold", &T::isGold)
        .Field("myGold", &T::myGold)
        .Field("isBluePrint", &T::isBluePrint)
        .Field("CarName", &T::CarName)
        .Field("TotalBluePrints", &T::TotalBluePrints)
        .Field("RewardBluePrints", &T::RewardBluePrints)
        .Field("isLast", &T::isLast)
        .Field("SeasonPurchased", &T::SeasonPurchased)
        .Field("CurrentTier", &T::CurrentTier)
        .Field("BluePrintsFound", &T::BluePrintsFound)
        .Message("ReCheckTier", &T::ReCheckTier)
        .Message("AddReward", &T::AddReward);
}

}  // namespace sl
