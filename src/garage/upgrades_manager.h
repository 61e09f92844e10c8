#pragma once

#include "garage/upgrade_lines.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class CarCustomizationData;
class CarLocked;
class CarManager;
class Label;
class Sprite;

// The upgrade screen: the car on display's rating, stats and stars, and its six lines' levels. The
// purchase pop-ups (GetUpgradeData) call the line operations, which raise a stat, the level, the
// rating and, on completing a line, the stars.
class UpgradesManager : public Component {
    SL_COMPONENT(UpgradesManager)
public:
    Ref<CarManager> carManager;
    Ref<CarCustomizationData> carCustomization;
    Ref<CarLocked> carLocked;
    Ref<GameObject> backButton;  // the object carrying the garage's BackButton
    int EngineLvl = 0;
    int GearLvl = 0;
    int ECULvl = 0;
    int TurboLvl = 0;
    int WheelLvl = 0;
    int NitroLvl = 0;
    std::vector<Ref<CarLocked>> GarageCars;
    std::string CarName;
    int CarIndex = 0;
    std::string CarDisplayName;
    int CarPR = 0;
    int TopSpeed = 0;
    int Accel = 0;
    int Nitro = 0;
    int CarStars = 0;
    Ref<Label> NameLabel;
    Ref<Label> PRLabel;
    Ref<Label> SpeedLabel;
    Ref<Label> AccelLabel;
    Ref<Label> NitroLabel;
    std::vector<Ref<Sprite>> Stars;
    Color StarColor{1, 0.8f, 0.18f, 1};
    Color StockColor{1, 1, 1, 0.2f};
    int Eng_Stars = 0;
    int Gear_Stars = 0;
    int Ecu_Stars = 0;
    int Wheel_Stars = 0;
    int Nitro_Stars = 0;
    int Turbo_Stars = 0;
    std::vector<Ref<Sprite>> EngineStars;
    std::vector<Ref<Sprite>> GearBoxStars;
    std::vector<Ref<Sprite>> ECUStars;
    std::vector<Ref<Sprite>> TurboStars;
    std::vector<Ref<Sprite>> WheelsStars;
    std::vector<Ref<Sprite>> NitroStars;
    Ref<GameObject> EngineMaxed;
    Ref<GameObject> TurboMaxed;
    Ref<GameObject> GearBoxMaxed;
    Ref<GameObject> WheelMaxed;
    Ref<GameObject> ECUMaxed;
    Ref<GameObject> NitroMaxed;
    Ref<GameObject> PurchasePopUp;
    Ref<GameObject> PurchaseContinue;
    Ref<GameObject> Tiles;
    Ref<GameObject> TopSpeedIcon;

    void OnEnable() override;

    // One purchase of a line, with the offered stat gain and price (called by its pop-up's buy).
    void EngineUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::Engine, SpeedAdd, Price); }
    void TurboUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::Turbo, SpeedAdd, Price); }
    void GearboxUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::Gearbox, SpeedAdd, Price); }
    void WheelUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::Wheel, SpeedAdd, Price); }
    void ECUUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::ECU, SpeedAdd, Price); }
    void NitroUpgrades(int SpeedAdd, int Price) { Upgrade(UpgradeLine::Nitro, SpeedAdd, Price); }
    void Upgrade(UpgradeLine line, int SpeedAdd, int Price);

    // The line's level as last read or bought, and the screen's current value of a stat.
    int& LevelOf(UpgradeLine line);
    int& StatValue(UpgradeStat stat);

    // The line's level marks and its maxed cover.
    std::vector<Ref<Sprite>>& MarksOf(UpgradeLine line);
    Ref<GameObject>& MaxedOf(UpgradeLine line);

private:
    Ref<Label>& StatLabel(UpgradeStat stat);
    void ReadCar();
    void ReadStat(std::string_view suffix, int& value, int stock);
    void ReadLineStars();
    void ShowStars();
    void ShowMarks(UpgradeLine line);
};

}  // namespace sl
