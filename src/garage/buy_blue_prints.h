#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class Label;
class Sprite;

// What the shop asks for one blueprint of a car: the first cars sell for money, the rarer ones for a
// few gold each, so that the story's gold pays for the gold cars as their chapters come.
struct BluePrintPrice {
    int amount = 0;
    bool inGold = false;
};
inline constexpr int kFirstGoldCar = 7;
constexpr BluePrintPrice ShopBluePrintPrice(int carIndex) {
    if (carIndex < kFirstGoldCar) return {400 + 200 * carIndex, false};
    return {carIndex - 5, true};
}

// One tile of the blueprint shop: a car's blueprint count, and one blueprint for sale at a time, for
// money or (on pro tiles) gold, through the shop's one buy button.
class BuyBluePrints : public Component {
    SL_COMPONENT(BuyBluePrints)
public:
    std::string CarName;
    int CarIndex = 0;
    int TotalBluePrints = 0;
    int BluePrintsFound = 0;
    Ref<Label> BluePrintsLabel;
    bool built = false;
    bool NotAvailable = false;
    Ref<GameObject> BuyButton;
    int Price = 0;
    Ref<Label> PriceLabel;
    bool isPro = false;
    Ref<Sprite> Base;
    Color FoundColor{1, 1, 1, 1};
    Color DefaultColor{1, 1, 1, 1};
    Ref<GameObject> GoldIcon;
    Ref<GameObject> CashIcon;
    Ref<GameObject> creditManager;
    int myGold = 0;
    int myMoney = 0;
    Ref<GameObject> PurchasePopUp;
    Ref<GameObject> PurchaseDone;
    Ref<GameObject> ErrorPopUp;
    Ref<GameObject> ErrorContinue;
    Ref<GameObject> MyMain;

    void OnEnable() override;
    // Bound to the tile: offers its blueprint on the buy button.
    void OnClick();
    // Called by the buy button while it points at this tile.
    void BuyNow();
};

}  // namespace sl
