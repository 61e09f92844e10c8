#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class CreditManager;
class SeasonManager;
struct SeasonTierReward;

// One tier of the season screen: locked ahead of the player, ribboned while it is being played for,
// checked once passed, when it pays its reward once.
class SeasonTier : public Component {
    SL_COMPONENT(SeasonTier)
public:
    int MyTier = 1;
    int Season = 1;
    Ref<SeasonManager> seasonManager;
    Ref<CreditManager> creditManager;
    Ref<GameObject> LockIcon, Checkmark, ActiveRibbon, ButtonEffect;
    bool isMod = false;
    int myModPoints = 0;
    bool isToken = false;
    int myToken = 0;
    bool isMoney = false;
    int myMoney = 0;
    bool isGold = false;
    int myGold = 0;
    bool isBluePrint = false;
    std::string CarName;
    int TotalBluePrints = 0;
    int RewardBluePrints = 0;
    bool isLast = false;

    bool SeasonPurchased = false;
    int CurrentTier = 0;
    int BluePrintsFound = 0;

    // Takes one tier of a season table.
    void UseReward(const SeasonTierReward& reward, int season);

    void Start() override;
    void ReCheckTier();
    void AddReward();

private:
    void Show(bool pay);
    void Refresh();
};

}  // namespace sl
