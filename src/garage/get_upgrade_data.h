#pragma once

#include "garage/upgrade_lines.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class CreditManager;
class Label;
class SelectCar;
class UpgradesManager;

// The purchase pop-up of one upgrade line: draws an offer (a stat gain for one or three tokens) each
// time it opens, and buys it.
class GetUpgradeData : public Component {
    SL_COMPONENT(GetUpgradeData)
public:
    Ref<UpgradesManager> upgradesManager;
    std::string CarName;
    int EngineLvl = 0;
    int GearLvl = 0;
    int ECULvl = 0;
    int TurboLvl = 0;
    int WheelLvl = 0;
    int NitroLvl = 0;
    int AddUp = 0;
    int UpgradePrice = 0;
    bool isEngine = false;
    bool isGearBox = false;
    bool isECU = false;
    bool isTurbo = false;
    bool isWheel = false;
    bool isNitro = false;
    int TopSpeed = 0;
    int Accel = 0;
    int Nitro = 0;
    int myTokens = 0;
    Ref<Label> SpeedLabel;
    Ref<Label> AccelLabel;
    Ref<Label> NitroLabel;
    Ref<Label> AddLabel;
    Ref<Label> TokenLabel;
    Ref<Label> PurcahseToken;
    Ref<GameObject> ErrorPopUp;
    Ref<GameObject> ErrorContinue;
    Ref<CreditManager> creditManager;
    Ref<SelectCar> selectCar;

    void Start() override;
    void OnEnable() override;
    // Bound to the pop-up's buy button.
    void BuyUpgrade();

    // The line this pop-up sells, from its flags.
    UpgradeLine Line() const;

private:
    int& LevelOf(UpgradeLine line);
    void ShowStat(UpgradeStat stat, int value);
};

}  // namespace sl
