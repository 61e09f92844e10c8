#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

#include <string_view>

namespace sl {

// Adds `amount` (less than 0 to take away) to the balance stored under `key`, held at the limits of the
// stored int instead of wrapping round; returns the new balance. Every payout goes through it.
int AddToBalance(std::string_view key, int amount);

// The garage's wallet display (on the object "CreditManager"). It keeps no balance of its own: shops
// write the profile and ask it to refresh; it also pays the rewarded-ad prize.
class CreditManager : public Component {
    SL_COMPONENT(CreditManager)
public:
    static constexpr int kRewardGold = 5;
    static constexpr int kRewardMoney = 2000;

    int TotalMoney = 0;
    Ref<Label> MoneyLabel;
    int TotalGold = 0;
    Ref<Label> GoldLabel;
    int ModPoints = 0;
    Ref<Label> ModLabel;
    int TotalToken = 0;
    Ref<Label> TokenLabel;

    void Start() override;
    void UpdateCredits();
    void AddReward(bool isGold);
};

// Tells the wallet display to show the stored balances again after a shop wrote them. `wallet` is the
// object "CreditManager"; when not set yet it is found by that name and kept.
void RefreshWallet(Ref<GameObject>& wallet);

}  // namespace sl
