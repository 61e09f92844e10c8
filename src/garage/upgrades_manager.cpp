/*
 * Loads the displayed car's saved progress into the upgrade screen and carries out purchases.
 * OnEnable settles the car's name first, since the profile keys are built from it, then reads
 * stats, stars and levels and draws them. Upgrade changes the same fields, saves each new value
 * under the car's key and redraws what changed, so screen and profile stay in step without a
 * reload. The small lookup methods map a line or stat to its field or widget and return
 * references, which lets one routine serve all six lines.
 */
#include "garage/upgrades_manager.h"

#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "garage/car_customization_data.h"
#include "garage/car_locked.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <algorithm>

namespace sl {
namespace {

// Colours at most the first count sprites and skips null ones. A count above the list's size is
// cut down, so 7 stars on a row of 5 sprites light 5.
void Tint(const std::vector<Ref<Sprite>>& sprites, size_t count, Color color) {
    for (size_t k = 0; k < std::min(count, sprites.size()); ++k)
        if (sprites[k]) sprites[k]->color = color;
}

}  // namespace

// Returns the field itself, so assigning to or incrementing the result changes the component's
// level.
int& UpgradesManager::LevelOf(UpgradeLine line) { return LevelField(*this, line); }

std::vector<Ref<Sprite>>& UpgradesManager::MarksOf(UpgradeLine line) {
    switch (line) {
        case UpgradeLine::Engine:
            return EngineStars;
        case UpgradeLine::Turbo:
            return TurboStars;
        case UpgradeLine::Gearbox:
            return GearBoxStars;
        case UpgradeLine::Wheel:
            return WheelsStars;
        case UpgradeLine::ECU:
            return ECUStars;
        case UpgradeLine::Nitro:
            return NitroStars;
    }
    return EngineStars;
}

Ref<GameObject>& UpgradesManager::MaxedOf(UpgradeLine line) {
    switch (line) {
        case UpgradeLine::Engine:
            return EngineMaxed;
        case UpgradeLine::Turbo:
            return TurboMaxed;
        case UpgradeLine::Gearbox:
            return GearBoxMaxed;
        case UpgradeLine::Wheel:
            return WheelMaxed;
        case UpgradeLine::ECU:
            return ECUMaxed;
        case UpgradeLine::Nitro:
            return NitroMaxed;
    }
    return EngineMaxed;
}

int& UpgradesManager::StatValue(UpgradeStat stat) {
    switch (stat) {
        case UpgradeStat::TopSpeed:
            return TopSpeed;
        case UpgradeStat::Accel:
            return Accel;
        case UpgradeStat::Nitro:
            return Nitro;
    }
    return TopSpeed;
}

// Must pair each stat with the label that shows the value StatValue returns, because Upgrade
// changes one and rewrites the other.
Ref<Label>& UpgradesManager::StatLabel(UpgradeStat stat) {
    switch (stat) {
        case UpgradeStat::TopSpeed:
            return SpeedLabel;
        case UpgradeStat::Accel:
            return AccelLabel;
        case UpgradeStat::Nitro:
            return NitroLabel;
    }
    return SpeedLabel;
}

void UpgradesManager::OnEnable() {
    // All covers go off before the levels are read; otherwise a line maxed on the previous car
    // would stay covered on this one.
    for (UpgradeLine line : kUpgradeLines) fx::SetActive(MaxedOf(line), false);
    // Has to come before the other reads, which build their keys from the CarName it sets.
    ReadCar();
    ReadLineStars();
    for (UpgradeLine line : kUpgradeLines)
        LevelOf(line) = ProfileStore::GetInt(keys::CarKey(CarName, UpgradeLineInfo(line).levelKey));
    SetLabelText(NameLabel, CarDisplayName);
    SetLabelText(PRLabel, std::to_string(CarPR));
    for (UpgradeStat stat : {UpgradeStat::TopSpeed, UpgradeStat::Accel, UpgradeStat::Nitro})
        SetLabelText(StatLabel(stat), std::to_string(StatValue(stat)));
    ShowStars();
    for (size_t k = 0; k < EngineStars.size(); ++k)
        for (UpgradeLine line : kUpgradeLines)
            if (k < MarksOf(line).size() && MarksOf(line)[k]) MarksOf(line)[k]->color = StockColor;
    for (UpgradeLine line : kUpgradeLines) {
        ShowMarks(line);
        // Levels run from 0 to 2, so the cover appears only for a line with both purchases made.
        if (LevelOf(line) == kUpgradeMaxLevel) fx::SetActive(MaxedOf(line), true);
    }
}

// The car on display: its model's record names it, its roster entry holds the stock values.
void UpgradesManager::ReadCar() {
    CarIndex = carManager ? carManager->CarIndex : 0;
    GameObject* model = carManager ? carManager->CurrentCar() : nullptr;
    carCustomization = model ? model->GetComponent<CarCustomizationData>() : nullptr;
    // Stock values come from the entry at the same index, so GarageCars must follow the manager's
    // car order. An index outside the list gives null, and the stock values then fall back to 0.
    carLocked = CarIndex >= 0 && CarIndex < static_cast<int>(GarageCars.size()) ? GarageCars[CarIndex] : nullptr;
    CarName = carManager ? carManager->CurrentName() : std::string();
    // The display name is settled in steps: the roster's name if the car is found there, else the
    // plain car name, and the model's own record replaces both when there is one.
    const RosterCar* carInfo = CarRoster::Game().FindByName(CarName);
    CarDisplayName = carInfo ? carInfo->DisplayName : CarName;
    if (const CarCustomizationData* record = carCustomization.Get()) {
        CarName = record->CarName;
        CarDisplayName = record->DisplayName;
    }
    const CarLocked* stock = carLocked.Get();
    // CarName is final from here on. Reading any stat earlier could use the manager's name for the
    // key where the model's record gives another.
    ReadStat(keys::kCarPR, CarPR, stock ? stock->CarPR : 0);
    ReadStat(keys::kTopSpeed, TopSpeed, stock ? stock->CarTopSpeed : 0);
    ReadStat(keys::kAccel, Accel, stock ? stock->CarAccel : 0);
    ReadStat(keys::kNitro, Nitro, stock ? stock->CarNitro : 0);
    ReadStat(keys::kCarStars, CarStars, stock ? stock->CarStars : 0);
}

void UpgradesManager::ReadStat(std::string_view suffix, int& value, int stock) {
    const std::string key = keys::CarKey(CarName, suffix);
    // HasKey tells a saved 0 from a value never saved: the first stays 0, the second becomes the
    // stock value. The stock value isn't written back here, so an untouched car keeps following
    // its CarLocked entry.
    value = ProfileStore::HasKey(key) ? ProfileStore::GetInt(key) : stock;
}

void UpgradesManager::ReadLineStars() {
    const std::pair<std::string_view, int*> lines[] = {
        {keys::kEngineStars, &Eng_Stars},   {keys::kGearBoxStars, &Gear_Stars}, {keys::kECUStars, &Ecu_Stars},
        {keys::kWheelsStars, &Wheel_Stars}, {keys::kNitroStars, &Nitro_Stars},  {keys::kTurboStars, &Turbo_Stars},
    };
    for (const auto& [suffix, value] : lines) {
        const std::string key = keys::CarKey(CarName, suffix);
        if (ProfileStore::HasKey(key))
            *value = ProfileStore::GetInt(key);
        else
            ProfileStore::SetInt(key, *value);
    }
}

// Dims the whole row before lighting the earned stars, so going from a car with 4 stars to one
// with 2 leaves no extra ones lit.
void UpgradesManager::ShowStars() {
    Tint(Stars, Stars.size(), StockColor);
    // The clamp matters because a negative count cast to size_t becomes huge, and Tint would then
    // light the whole row.
    Tint(Stars, static_cast<size_t>(std::max(CarStars, 0)), StarColor);
}

// Only lights marks and never dims them. That is enough after a purchase, where the level can't
// fall.
void UpgradesManager::ShowMarks(UpgradeLine line) {
    Tint(MarksOf(line), static_cast<size_t>(std::max(LevelOf(line), 0)), StarColor);
}

// Engine at level 1 with SpeedAdd 40 and Price 3: a TopSpeed of 200 becomes 240, 10 tokens become
// 7, the level becomes 2, the maxed cover appears, 3 stars become 4 and CarPR rises by 5 to 12.
void UpgradesManager::Upgrade(UpgradeLine line, int SpeedAdd, int Price) {
    const UpgradeLineRow& lineInfo = UpgradeLineInfo(line);
    int& stat = StatValue(lineInfo.stat);
    stat += SpeedAdd;
    SetLabelText(StatLabel(lineInfo.stat), std::to_string(stat));
    // Saves the full total, not the gain: a stock value of 180 plus 25 is stored as 205. From then
    // on ReadStat finds the key and no longer uses the stock value. Lines that share a stat add to
    // the same total, as Engine and Turbo do with TopSpeed.
    ProfileStore::SetInt(keys::CarKey(CarName, StatKey(lineInfo.stat)), stat);
    menu_link::SetState(backButton, menu_link::kAtUpgrades);
    ProfileStore::SetInt(keys::kToken, ProfileStore::GetInt(keys::kToken) - Price);
    // Set before the pop-up is activated, so code run by that activation already finds the link to
    // Tiles in place.
    menu_link::SetBackMenu(PurchaseContinue, Tiles);
    fx::SetActive(PurchasePopUp, true);
    // A reference, so the increment below reaches the component's field and the test against the
    // maximum sees the new level: going from 1 to 2 passes it, going from 0 to 1 doesn't.
    int& level = LevelOf(line);
    if (level <= 1) {
        ++level;
        ProfileStore::SetInt(keys::CarKey(CarName, lineInfo.levelKey), level);
    }
    if (level == kUpgradeMaxLevel) {
        fx::SetActive(MaxedOf(line), true);
        // Completing a line is worth one star up to kMaxCarStars. A car already at 5 keeps 5, and
        // nothing is saved or redrawn for it.
        if (CarStars < kMaxCarStars) {
            ++CarStars;
            ProfileStore::SetInt(keys::CarKey(CarName, keys::kCarStars), CarStars);
            ShowStars();
        }
    }
    ShowMarks(line);
    // The rating gain is drawn at the purchase and isn't part of the offer passed in, so the
    // caller can't know it beforehand.
    CarPR += DrawRatingGain(line);
    SetLabelText(PRLabel, std::to_string(CarPR));
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kCarPR), CarPR);
}

// Values given to CarName, the levels or the stats through these fields last only until OnEnable,
// which reads them again for the car on display.
SL_REGISTER(UpgradesManager)
void UpgradesManager::Reflect(ClassInfo<UpgradesManager>& c) {
    using T = UpgradesManager;
    c.Name("UpgradesManager")
        .Field("carManager", &T::carManager)
        .Field("carCustomization", &T::carCustomization)
        .Field("carLocked", &T::carLocked)
        .Field("backButton", &T::backButton)
        .Field("EngineLvl", &T::EngineLvl)
        .Field("GearLvl", &T::GearLvl)
        .Field("ECULvl", &T::ECULvl)
        .Field("TurboLvl", &T::TurboLvl)
        .Field("WheelLvl", &T::WheelLvl)
        .Field("NitroLvl", &T::NitroLvl)
        .Field("GarageCars", &T::GarageCars)
        .Field("CarName", &T::CarName)
        .Field("CarIndex", &T::CarIndex)
        .Field("CarDisplayName", &T::CarDisplayName)
        .Field("CarPR", &T::CarPR)
        .Field("TopSpeed", &T::TopSpeed)
        .Field("Accel", &T::Accel)
        .Field("Nitro", &T::Nitro)
        .Field("CarStars", &T::CarStars)
        .Field("NameLabel", &T::NameLabel)
        .Field("PRLabel", &T::PRLabel)
        .Field("SpeedLabel", &T::SpeedLabel)
        .Field("AccelLabel", &T::AccelLabel)
        .Field("NitroLabel", &T::NitroLabel)
        .Field("Stars", &T::Stars)
        .Field("StarColor", &T::StarColor)
        .Field("StockColor", &T::StockColor)
        .Field("Eng_Stars", &T::Eng_Stars)
        .Field("Gear_Stars", &T::Gear_Stars)
        .Field("Ecu_Stars", &T::Ecu_Stars)
        .Field("Wheel_Stars", &T::Wheel_Stars)
        .Field("Nitro_Stars", &T::Nitro_Stars)
        .Field("Turbo_Stars", &T::Turbo_Stars)
        .Field("EngineStars", &T::EngineStars)
        .Field("GearBoxStars", &T::GearBoxStars)
        .Field("ECUStars", &T::ECUStars)
        .Field("TurboStars", &T::TurboStars)
        .Field("WheelsStars", &T::WheelsStars)
        .Field("NitroStars", &T::NitroStars)
        .Field("EngineMaxed", &T::EngineMaxed)
        .Field("TurboMaxed", &T::TurboMaxed)
        .Field("GearBoxMaxed", &T::GearBoxMaxed)
        .Field("WheelMaxed", &T::WheelMaxed)
        .Field("ECUMaxed", &T::ECUMaxed)
        .Field("NitroMaxed", &T::NitroMaxed)
        .Field("PurchasePopUp", &T::PurchasePopUp)
        .Field("PurchaseContinue", &T::PurchaseContinue)
        .Field("Tiles", &T::Tiles)
        .Field("TopSpeedIcon", &T::TopSpeedIcon);
}

}  // namespace sl
