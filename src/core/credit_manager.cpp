/*
 * Shows the profile's four balances on labels and changes a stored balance on request. The profile
 * store holds the real values; the integer fields are copies taken at each refresh, so whoever
 * writes a balance must refresh afterwards for the labels to follow. A reward is written to the
 * store first and then read back for display.
 */
#include "core/credit_manager.h"

#include "core/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

#include <string>

namespace sl {

SL_REGISTER(CreditManager)
void CreditManager::Reflect(ClassInfo<CreditManager>& c) {
    c.Name("CreditManager")
        .Field("TotalMoney", &CreditManager::TotalMoney)
        .Field("MoneyLabel", &CreditManager::MoneyLabel)
        .Field("TotalGold", &CreditManager::TotalGold)
        .Field("GoldLabel", &CreditManager::GoldLabel)
        .Field("ModPoints", &CreditManager::ModPoints)
        .Field("ModLabel", &CreditManager::ModLabel)
        .Field("TotalToken", &CreditManager::TotalToken)
        .Field("TokenLabel", &CreditManager::TokenLabel)
        .Message("UpdateCredits", &CreditManager::UpdateCredits)
        .Message("AddReward", &CreditManager::AddReward);
}

void CreditManager::Start() { UpdateCredits(); }

void CreditManager::UpdateCredits() {
    TotalMoney = ProfileStore::GetInt(keys::kMoney);
    TotalGold = ProfileStore::GetInt(keys::kGold);
    TotalToken = ProfileStore::GetInt(keys::kToken);
    ModPoints = ProfileStore::GetInt(keys::kModPoints);
    // An unset label is skipped, so a scene may show just some of the balances.
    auto show = [](const Ref<Label>& label, int value) {
        if (label) label->text = std::to_string(value);
    };
    show(MoneyLabel, TotalMoney);
    show(GoldLabel, TotalGold);
    show(TokenLabel, TotalToken);
    show(ModLabel, ModPoints);
}

void CreditManager::AddReward(bool isGold) {
    if (isGold)
        AddToBalance(keys::kGold, kRewardGold);
    else
        AddToBalance(keys::kMoney, kRewardMoney);
    UpdateCredits();
}

int AddToBalance(std::string_view key, int amount) {
    // The sum stops at the limit of int: 2147483000 plus 2000 gives 2147483647, not a negative
    // balance.
    const int balance = mathf::SaturatingAdd(ProfileStore::GetInt(key), amount);
    ProfileStore::SetInt(key, balance);
    return balance;
}

void RefreshWallet(Ref<GameObject>& wallet) {
    // A caller that keeps the reference pays for the search by name once. If no display is found
    // nothing is redrawn, but the stored balance stands.
    if (!wallet) wallet = Find("CreditManager");
    if (wallet)
        if (auto* display = wallet->GetComponent<CreditManager>()) display->UpdateCredits();
}

}  // namespace sl
