/*
 * Sells one blueprint of a car at a time. Enabling a tile loads the car's total and count from the
 * profile and draws them; a tap then points the shared buy button at this tile and shows the
 * price, and BuyNow does the deal. BuyNow reads the balance afresh and either opens the error
 * popup or stores the count and the reduced balance. The profile is what this tile shares with
 * CarLocked, which reads the same count to decide when the car can be built.
 */
#include "garage/buy_blue_prints.h"

#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "garage/menu_link.h"
#include "garage/purchase_blue_print.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {

void BuyBluePrints::OnEnable() {
    creditManager = Find("CreditManager");
    const std::string totalKey = keys::CarKey(CarName, keys::kTotalBluePrints);
    // A stored total wins over the tile's own number, which serves as the seed when nothing has
    // stored one yet. CarLocked writes the same key whenever it is enabled.
    if (ProfileStore::HasKey(totalKey))
        TotalBluePrints = ProfileStore::GetInt(totalKey);
    else
        ProfileStore::SetInt(totalKey, TotalBluePrints);
    BluePrintsFound = ProfileStore::GetInt(keys::CarKey(CarName, keys::kBluePrints));
    // A car whose roster entry was never shown keeps the tile's authored look.
    if (!ProfileStore::HasKey(keys::CarKey(CarName))) return;
    if (BluePrintsFound == TotalBluePrints) {
        SetLabelText(BluePrintsLabel, "Car Owned");
        NotAvailable = true;
        if (Base) Base->color = DefaultColor;
    } else if (BluePrintsFound < TotalBluePrints) {
        SetLabelText(BluePrintsLabel, std::to_string(BluePrintsFound) + "/" + std::to_string(TotalBluePrints));
        if (Base) Base->color = FoundColor;
    }
}

void BuyBluePrints::OnClick() {
    // Hidden before the check, so a tap on a tile with nothing to sell also takes away the offer
    // of the tile tapped before.
    fx::SetActive(BuyButton, false);
    if (NotAvailable) return;
    if (auto* buy = BuyButton ? BuyButton->GetComponent<PurchaseBluePrint>() : nullptr) buy->myParent = gameObject();
    fx::SetActive(GoldIcon, isPro);
    fx::SetActive(CashIcon, !isPro);
    SetLabelText(PriceLabel, std::to_string(Price));
    fx::SetActive(BuyButton, true);
}

void BuyBluePrints::BuyNow() {
    // The buy button can still point here after the last blueprint was bought: a complete car sells
    // nothing more, so nothing is charged.
    if (NotAvailable) {
        fx::SetActive(BuyButton, false);
        return;
    }
    const std::string_view currency = isPro ? keys::kGold : keys::kMoney;
    int& balance = isPro ? myGold : myMoney;
    balance = ProfileStore::GetInt(currency);
    // A balance equal to the price is enough: 400 buys at a price of 400, while 399 opens the
    // error popup and leaves the profile unchanged.
    if (balance < Price) {
        menu_link::SetBackMenu(ErrorContinue, MyMain);
        fx::SetActive(ErrorPopUp, true);
        fx::SetActive(MyMain, false);
        return;
    }
    if (BluePrintsFound < TotalBluePrints) {
        ++BluePrintsFound;
        ProfileStore::SetInt(keys::CarKey(CarName, keys::kBluePrints), BluePrintsFound);
    }
    // Subtracts from the balance read above; the field itself keeps the old amount. With 1000 in
    // money and a price of 400 the profile gets 600, while myMoney stays 1000 until it is read
    // again.
    ProfileStore::SetInt(currency, balance - Price);
    if (auto* wallet = creditManager ? creditManager->GetComponent<CreditManager>() : nullptr) wallet->UpdateCredits();
    menu_link::SetBackMenu(PurchaseDone, MyMain);
    fx::SetActive(PurchasePopUp, true);
    fx::SetActive(MyMain, false);
}

SL_REGISTER(BuyBluePrints)
void BuyBluePrints::Reflect(ClassInfo<BuyBluePrints>& c) {
    using T = BuyBluePrints;
    c.Name("BuyBluePrints")
        .Field("CarName", &T::CarName)
        .Field("CarIndex", &T::CarIndex)
        .Field("TotalBluePrints", &T::TotalBluePrints)
        .Field("BluePrintsFound", &T::BluePrintsFound)
        .Field("BluePrintsLabel", &T::BluePrintsLabel)
        .Field("built", &T::built)
        .Field("NotAvailable", &T::NotAvailable)
        .Field("BuyButton", &T::BuyButton)
        .Field("Price", &T::Price)
        .Field("PriceLabel", &T::PriceLabel)
        .Field("isPro", &T::isPro)
        .Field("Base", &T::Base)
        .Field("FoundColor", &T::FoundColor)
        .Field("DefaultColor", &T::DefaultColor)
        .Field("GoldIcon", &T::GoldIcon)
        .Field("CashIcon", &T::CashIcon)
        .Field("creditManager", &T::creditManager)
        .Field("myGold", &T::myGold)
        .Field("myMoney", &T::myMoney)
        .Field("PurchasePopUp", &T::PurchasePopUp)
        .Field("PurchaseDone", &T::PurchaseDone)
        .Field("ErrorPopUp", &T::ErrorPopUp)
        .Field("ErrorContinue", &T::ErrorContinue)
        .Field("MyMain", &T::MyMain)
        .Message("OnClick", &T::OnClick)
        .Message("BuyNow", &T::BuyNow);
}

}  // namespace sl
