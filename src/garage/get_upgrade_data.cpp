/*
 * Prepares and settles one upgrade purchase. Each opening reloads the car's levels and the token
 * balance from the profile, draws an offer for the line chosen by the flags, and writes it to the
 * labels. BuyUpgrade later uses that same stored AddUp and UpgradePrice, so the player pays what
 * was shown. It then closes the pop-up, and the next opening draws again.
 */
#include "garage/get_upgrade_data.h"

#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "garage/menu_link.h"
#include "garage/select_car.h"
#include "garage/upgrades_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {

UpgradeLine GetUpgradeData::Line() const {
    // The first flag set wins, in this order, so turbo comes before gearbox if both are on. Engine
    // is the answer when none of these is set.
    if (isTurbo) return UpgradeLine::Turbo;
    if (isGearBox) return UpgradeLine::Gearbox;
    if (isWheel) return UpgradeLine::Wheel;
    if (isECU) return UpgradeLine::ECU;
    if (isNitro) return UpgradeLine::Nitro;
    return UpgradeLine::Engine;
}

// Returns a reference so that OnEnable can store each loaded level straight into its field.
int& GetUpgradeData::LevelOf(UpgradeLine line) { return LevelField(*this, line); }

void GetUpgradeData::Start() {
    // If no such object exists, creditManager keeps the value it had.
    if (GameObject* wallet = Find("CreditManager")) creditManager = wallet->GetComponent<CreditManager>();
}

void GetUpgradeData::OnEnable() {
    // Must come first: the car's name is part of every level key read below.
    if (upgradesManager) CarName = upgradesManager->CarName;
    for (UpgradeLine line : kUpgradeLines)
        LevelOf(line) = ProfileStore::GetInt(keys::CarKey(CarName, UpgradeLineInfo(line).levelKey));
    myTokens = ProfileStore::GetInt(keys::kToken);
    const UpgradeLine line = Line();
    // Needs the levels loaded above, because the offer depends on the line's current level.
    const UpgradeOffer offer = DrawUpgradeOffer(line, LevelOf(line));
    UpgradePrice = offer.price;
    AddUp = offer.gain;
    const UpgradeStat stat = UpgradeLineInfo(line).stat;
    if (upgradesManager) ShowStat(stat, upgradesManager->StatValue(stat));
    SetLabelText(AddLabel, "+ " + std::to_string(AddUp));
    SetLabelText(TokenLabel, "YOU HAVE[01841DFF] " + std::to_string(myTokens) + " [-]AVAILABLE TOKENS");
    SetLabelText(PurcahseToken, std::to_string(UpgradePrice));
}

// Keeps the field and its label in step; only the stat this line improves is refreshed.
void GetUpgradeData::ShowStat(UpgradeStat stat, int value) {
    switch (stat) {
        case UpgradeStat::TopSpeed:
            TopSpeed = value;
            SetLabelText(SpeedLabel, std::to_string(value));
            break;
        case UpgradeStat::Accel:
            Accel = value;
            SetLabelText(AccelLabel, std::to_string(value));
            break;
        case UpgradeStat::Nitro:
            Nitro = value;
            SetLabelText(NitroLabel, std::to_string(value));
            break;
    }
}

void GetUpgradeData::BuyUpgrade() {
    // Read again because the balance may have changed since the pop-up opened.
    myTokens = ProfileStore::GetInt(keys::kToken);
    // A balance equal to the price is enough: 3 tokens buy an offer of 3.
    if (myTokens < UpgradePrice) {
        // Gives the error pop-up's button this pop-up as the menu to go back to, before the error
        // is shown. Nothing has been charged at this point.
        menu_link::SetBackMenu(ErrorContinue, gameObject());
        fx::SetActive(ErrorPopUp, true);
        return;
    }
    if (selectCar) selectCar->UpgradePR();
    if (upgradesManager) upgradesManager->Upgrade(Line(), AddUp, UpgradePrice);
    // The line took the price off the stored balance already; this stores the same balance, so the
    // price is paid once.
    myTokens -= UpgradePrice;
    // myTokens dates from before Upgrade ran: with 10 tokens and a price of 3, both store 7.
    // Reading the balance again in between would give 4.
    ProfileStore::SetInt(keys::kToken, myTokens);
    if (creditManager) creditManager->UpdateCredits();
    gameObject()->SetActive(false);
    if (selectCar) selectCar->UpgradePR();
}

SL_REGISTER(GetUpgradeData)
void GetUpgradeData::Reflect(ClassInfo<GetUpgradeData>& c) {
    using T = GetUpgradeData;
    // The strings are the names used for lookup, so their spelling, "PurcahseToken" included,
    // matters to whatever refers to them.
    c.Name("GetUpgradeData")
        .Field("upgradesManager", &T::upgradesManager)
        .Field("CarName", &T::CarName)
        .Field("EngineLvl", &T::EngineLvl)
        .Field("GearLvl", &T::GearLvl)
        .Field("ECULvl", &T::ECULvl)
        .Field("TurboLvl", &T::TurboLvl)
        .Field("WheelLvl", &T::WheelLvl)
        .Field("NitroLvl", &T::NitroLvl)
        .Field("AddUp", &T::AddUp)
        .Field("UpgradePrice", &T::UpgradePrice)
        .Field("isEngine", &T::isEngine)
        .Field("isGearBox", &T::isGearBox)
        .Field("isECU", &T::isECU)
        .Field("isTurbo", &T::isTurbo)
        .Field("isWheel", &T::isWheel)
        .Field("isNitro", &T::isNitro)
        .Field("TopSpeed", &T::TopSpeed)
        .Field("Accel", &T::Accel)
        .Field("Nitro", &T::Nitro)
        .Field("myTokens", &T::myTokens)
        .Field("SpeedLabel", &T::SpeedLabel)
        .Field("AccelLabel", &T::AccelLabel)
        .Field("NitroLabel", &T::NitroLabel)
        .Field("AddLabel", &T::AddLabel)
        .Field("TokenLabel", &T::TokenLabel)
        .Field("PurcahseToken", &T::PurcahseToken)
        .Field("ErrorPopUp", &T::ErrorPopUp)
        .Field("ErrorContinue", &T::ErrorContinue)
        .Field("creditManager", &T::creditManager)
        .Field("selectCar", &T::selectCar)
        .Message("BuyUpgrade", &T::BuyUpgrade);
}

}  // namespace sl
