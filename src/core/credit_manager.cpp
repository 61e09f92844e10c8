#include "core/credit_manager.h"

#include "core/profile_keys.h"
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
        ProfileStore::SetInt(keys::kGold, ProfileStore::GetInt(keys::kGold) + kRewardGold);
    else
        ProfileStore::SetInt(keys::kMoney, ProfileStore::GetInt(keys::kMoney) + kRewardMoney);
    UpdateCredits();
}

}  // namespace sl
