#pragma once

#include "garage/part_kind.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class CarManager;
class CarCustomizationData;
class Label;
class Sprite;

// The mod shop's three buttons, alike for every kind of part: a tile per variant, the menu's one
// purchase button and its one apply button. Each kind has its own class of each (below).

// A variant's tile: labelled "APPLIED" when the car has it fitted, else "AVAILABLE"; a tap previews
// it on the car and offers the purchase (not owned) or the application (owned, not fitted).
class PartTile : public Component {
    SL_COMPONENT(PartTile)
public:
    int Index = 0;
    int Price = 0;
    Ref<CarManager> carManager;
    int SelectedCar = 0;
    Ref<GameObject> PurchaseButton, ApplyButton;
    Ref<Label> myLabel;
    Ref<Sprite> Ribbon;
    Color AppliedColor{0.2f, 0.86f, 0.36f, 1};
    Color OwnedColor{0.3f, 0.33f, 0.4f, 1};
    Ref<Label> OwnedLabel;  // the price, or "OWNED" once bought

    void OnEnable() override;
    void OnClick();
    void SetApplied(bool applied);
    virtual PartKind Kind() const = 0;
};

// The purchase button: shows the price of the tile tapped last and buys that variant.
class PartPurchase : public Component {
    SL_COMPONENT(PartPurchase)
public:
    int Index = 0;
    int Price = 0;
    Ref<CarManager> carManager;
    std::vector<Ref<GameObject>> Buttons;  // the menu's tiles
    Ref<Label> PriceLabel;

    void OnEnable() override;
    void OnClick();
    void ReCalculatePurchase();
    virtual PartKind Kind() const = 0;
};

// The apply button: fits the owned variant tapped last.
class PartApply : public Component {
    SL_COMPONENT(PartApply)
public:
    Ref<CarManager> carManager;
    int Index = 0;

    void OnClick();
    virtual PartKind Kind() const = 0;
};

#define SL_PART_SHOP_CLASS(NAME, BASE, KIND)            \
    class NAME : public BASE {                          \
        SL_COMPONENT(NAME)                              \
    public:                                             \
        PartKind Kind() const override { return KIND; } \
    };

SL_PART_SHOP_CLASS(ShowRims, PartTile, PartKind::Rim)
SL_PART_SHOP_CLASS(PurchaseRim, PartPurchase, PartKind::Rim)
SL_PART_SHOP_CLASS(ApplyRim, PartApply, PartKind::Rim)
SL_PART_SHOP_CLASS(ShowHood, PartTile, PartKind::Hood)
SL_PART_SHOP_CLASS(PurchaseHood, PartPurchase, PartKind::Hood)
SL_PART_SHOP_CLASS(ApplyHood, PartApply, PartKind::Hood)
SL_PART_SHOP_CLASS(ShowHeadlight, PartTile, PartKind::Headlight)
SL_PART_SHOP_CLASS(PurchaseHeadlight, PartPurchase, PartKind::Headlight)
SL_PART_SHOP_CLASS(ApplyHeadlight, PartApply, PartKind::Headlight)
SL_PART_SHOP_CLASS(ShowScoop, PartTile, PartKind::Scoop)
SL_PART_SHOP_CLASS(PurchaseScoop, PartPurchase, PartKind::Scoop)
SL_PART_SHOP_CLASS(ApplyScoop, PartApply, PartKind::Scoop)
SL_PART_SHOP_CLASS(ShowSpoiler, PartTile, PartKind::Spoiler)
SL_PART_SHOP_CLASS(PurchaseSpoiler, PartPurchase, PartKind::Spoiler)
SL_PART_SHOP_CLASS(ApplySpoiler, PartApply, PartKind::Spoiler)
SL_PART_SHOP_CLASS(ShowRoofSpoiler, PartTile, PartKind::RSpoiler)
SL_PART_SHOP_CLASS(PurchaseRSpoiler, PartPurchase, PartKind::RSpoiler)
SL_PART_SHOP_CLASS(ApplyRSpoiler, PartApply, PartKind::RSpoiler)
SL_PART_SHOP_CLASS(ShowBodyKit, PartTile, PartKind::BodyKit)
SL_PART_SHOP_CLASS(PurchaseBodyKit, PartPurchase, PartKind::BodyKit)
SL_PART_SHOP_CLASS(ApplyBodyKit, PartApply, PartKind::BodyKit)

#undef SL_PART_SHOP_CLASS

// Adds the kind's tile, purchase or apply class to an object.
PartTile* AddPartTile(GameObject* obj, PartKind kind);
PartPurchase* AddPartPurchase(GameObject* obj, PartKind kind);
PartApply* AddPartApply(GameObject* obj, PartKind kind);

}  // namespace sl
