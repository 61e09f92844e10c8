#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

namespace sl {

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

}  // namespace sl
