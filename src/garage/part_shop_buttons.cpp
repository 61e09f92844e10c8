/*
 * Runs the mod shop's part menus. A tap on a tile looks up the variant's lock state for the car on
 * display, readies either the purchase or the apply button with the tile's index, and previews the
 * part; a press on that button then passes the index on to the car's CarCustomizationData. The
 * logic sits in three base classes that learn their kind of part from the virtual Kind(), and the
 * profile key is made of car name, part word and index. The per-kind classes add only their Kind()
 * and their own registered field names.
 */
#include "garage/part_shop_buttons.h"

#include "core/profile_keys.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/show_paint.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <string>

namespace sl {
namespace {

// PartTile::OnClick compares the label's text with kApplied, so this word is also the tile's
// record of being fitted. Text set from anywhere else would break that test.
inline constexpr const char* kApplied = "APPLIED";
inline constexpr const char* kAvailable = "AVAILABLE";

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

// OnEnable calls this with the car's own data and ReCalculatePurchase calls it for a whole menu,
// so label and ribbon change together on both paths. OwnedColor goes to each variant that is not
// fitted, bought or not.
void PartTile::SetApplied(bool applied) {
    SetLabelText(myLabel, applied ? kApplied : kAvailable);
    if (Ribbon) Ribbon->color = applied ? AppliedColor : OwnedColor;
}

// Both shared buttons are hidden when a tile shows, so neither stays on screen holding the index
// of an earlier tap. Without a current look the labels keep the text they had.
void PartTile::OnEnable() {
    SetActive(PurchaseButton, false);
    SetActive(ApplyButton, false);
    CarCustomizationData* car = CurrentLook(carManager);
    if (!car) return;
    // Fitted and owned come from different places: the car's look holds the fitted index, the
    // profile holds the lock state. A value other than kUnlocked shows the price, so a Price of
    // 500 reads "500 MP".
    SetApplied(car->FittedPart(Kind()) == Index);
    const bool owned = ProfileStore::GetString(keys::PartKey(car->CarName, PartWord(Kind()), Index)) == keys::kUnlocked;
    SetLabelText(OwnedLabel, owned ? std::string("OWNED") : std::to_string(Price) + " MP");
}

// Hiding both buttons first leaves at most one of them shown after the tap. It also makes a
// purchase button that was already up go through OnEnable again, which is where the new price is
// written.
void PartTile::OnClick() {
    SetActive(PurchaseButton, false);
    SetActive(ApplyButton, false);
    if (!carManager) return;
    SelectedCar = carManager->CarIndex;
    // CarIndex is used as a subscript below. With three names, 0 to 2 pass, while -1 or 3 ends the
    // tap with both buttons hidden.
    if (SelectedCar < 0 || SelectedCar >= static_cast<int>(carManager->CarNames.size())) return;
    const std::string key =
        keys::PartKey(carManager->CarNames[static_cast<size_t>(SelectedCar)], PartWord(Kind()), Index);
    // Index and Price must be set before the button is activated, because PartPurchase::OnEnable
    // builds its label from Price at that moment.
    auto offerPurchase = [&] {
        if (!PurchaseButton) return;
        if (auto* buy = PurchaseButton->GetComponent<PartPurchase>()) {
            buy->Index = Index;
            buy->Price = Price;
        }
        PurchaseButton->SetActive(true);
    };
    // A variant with no stored key is recorded as locked on its first tap and then offered for
    // sale, just like one already stored as kLocked.
    if (!ProfileStore::HasKey(key)) {
        ProfileStore::SetString(key, std::string(keys::kLocked));
        offerPurchase();
    } else {
        const std::string value = ProfileStore::GetString(key);
        if (value == keys::kUnlocked) {
            // An owned variant that is already fitted gets neither button but still reaches the
            // preview below. A tile without a label counts as not fitted.
            if (!(myLabel && myLabel->text == kApplied) && ApplyButton) {
                if (auto* apply = ApplyButton->GetComponent<PartApply>()) apply->Index = Index;
                ApplyButton->SetActive(true);
            }
        } else if (value == keys::kLocked) {
            offerPurchase();
        } else {
            // A value that is neither locked nor unlocked ends the tap before the preview.
            return;
        }
    }
    // New, locked and owned variants all get here, so a part can be seen on the car before it is
    // bought.
    if (CarCustomizationData* car = CurrentLook(carManager)) car->ShowPart(Kind(), Index);
}

// Runs at each activation, so the label follows the Price that the last tapped tile wrote.
void PartPurchase::OnEnable() { SetLabelText(PriceLabel, std::to_string(Price)); }

// Index and Price are what the last tapped tile left here; the button itself touches no label and
// no stored key.
void PartPurchase::OnClick() {
    if (CarCustomizationData* car = CurrentLook(carManager)) car->PurchasePart(Kind(), Index, Price);
}

// Clears the whole menu before marking one tile, so the previously fitted variant loses its mark.
// Index serves as a position in Buttons, so the tiles must be listed in the order of their own
// indices. With Index 2 and five tiles, 0, 1, 3 and 4 become available and 2 becomes applied; an
// Index outside the list leaves none applied.
void PartPurchase::ReCalculatePurchase() {
    for (const Ref<GameObject>& b : Buttons)
        if (b)
            if (auto* tile = b->GetComponent<PartTile>()) tile->SetApplied(false);
    if (Index >= 0 && Index < static_cast<int>(Buttons.size()) && Buttons[static_cast<size_t>(Index)])
        if (auto* tile = Buttons[static_cast<size_t>(Index)]->GetComponent<PartTile>()) tile->SetApplied(true);
}

// The tile sets Index before it shows this button.
void PartApply::OnClick() {
    if (CarCustomizationData* car = CurrentLook(carManager)) car->ApplyPart(Kind(), Index);
}

namespace {

// PartTile is abstract and a tile's kind is fixed by its class, so the kind has to be turned into
// a concrete type here. With no default case, a compiler can warn when a new kind is left out; the
// null return is for a value outside the enumeration.
PartTile* NewTile(GameObject* o, PartKind k) {
    switch (k) {
        case PartKind::Rim:
            return o->AddComponent<ShowRims>();
        case PartKind::Hood:
            return o->AddComponent<ShowHood>();
        case PartKind::Headlight:
            return o->AddComponent<ShowHeadlight>();
        case PartKind::Scoop:
            return o->AddComponent<ShowScoop>();
        case PartKind::Spoiler:
            return o->AddComponent<ShowSpoiler>();
        case PartKind::RSpoiler:
            return o->AddComponent<ShowRoofSpoiler>();
        case PartKind::BodyKit:
            return o->AddComponent<ShowBodyKit>();
    }
    return nullptr;
}

}  // namespace

PartTile* AddPartTile(GameObject* obj, PartKind kind) { return NewTile(obj, kind); }

// The purchase class must be of the same kind as the tiles that point at it, since its Kind()
// decides which parts Index refers to.
PartPurchase* AddPartPurchase(GameObject* o, PartKind k) {
    switch (k) {
        case PartKind::Rim:
            return o->AddComponent<PurchaseRim>();
        case PartKind::Hood:
            return o->AddComponent<PurchaseHood>();
        case PartKind::Headlight:
            return o->AddComponent<PurchaseHeadlight>();
        case PartKind::Scoop:
            return o->AddComponent<PurchaseScoop>();
        case PartKind::Spoiler:
            return o->AddComponent<PurchaseSpoiler>();
        case PartKind::RSpoiler:
            return o->AddComponent<PurchaseRSpoiler>();
        case PartKind::BodyKit:
            return o->AddComponent<PurchaseBodyKit>();
    }
    return nullptr;
}

// As with the purchase button, a class of another kind than the tiles' would apply their index to
// the wrong parts.
PartApply* AddPartApply(GameObject* o, PartKind k) {
    switch (k) {
        case PartKind::Rim:
            return o->AddComponent<ApplyRim>();
        case PartKind::Hood:
            return o->AddComponent<ApplyHood>();
        case PartKind::Headlight:
            return o->AddComponent<ApplyHeadlight>();
        case PartKind::Scoop:
            return o->AddComponent<ApplyScoop>();
        case PartKind::Spoiler:
            return o->AddComponent<ApplySpoiler>();
        case PartKind::RSpoiler:
            return o->AddComponent<ApplyRSpoiler>();
        case PartKind::BodyKit:
            return o->AddComponent<ApplyBodyKit>();
    }
    return nullptr;
}

// Index and Price are left out here because the per-kind classes register them under names of
// their own.
SL_REGISTER(PartTile)
void PartTile::Reflect(ClassInfo<PartTile>& c) {
    using T = PartTile;
    c.Name("PartTile")
        .Field("carManager", &T::carManager)
        .Field("SelectedCar", &T::SelectedCar)
        .Field("PurchaseButton", &T::PurchaseButton)
        .Field("ApplyButton", &T::ApplyButton)
        .Field("myLabel", &T::myLabel)
        .Field("Ribbon", &T::Ribbon)
        .Field("AppliedColor", &T::AppliedColor)
        .Field("OwnedColor", &T::OwnedColor)
        .Message("OnClick", &T::OnClick);
}

SL_REGISTER(PartPurchase)
void PartPurchase::Reflect(ClassInfo<PartPurchase>& c) {
    using T = PartPurchase;
    c.Name("PartPurchase")
        .Field("carManager", &T::carManager)
        .Field("PriceLabel", &T::PriceLabel)
        .Message("OnClick", &T::OnClick)
        .Message("ReCalculatePurchase", &T::ReCalculatePurchase);
}

SL_REGISTER(PartApply)
void PartApply::Reflect(ClassInfo<PartApply>& c) {
    c.Name("PartApply").Field("carManager", &PartApply::carManager).Message("OnClick", &PartApply::OnClick);
}

// Each kind's classes, with the kind's word in their field names (RimIndex, HoodPrice, ...).
#define SL_PART_TILE_REFLECT(NAME, WORD)                                      \
    SL_REGISTER(NAME)                                                         \
    void NAME::Reflect(ClassInfo<NAME>& c) {                                  \
        c.Name(#NAME)                                                         \
            .Base<PartTile>()                                                 \
            .Field(WORD "Index", static_cast<int NAME::*>(&PartTile::Index))  \
            .Field(WORD "Price", static_cast<int NAME::*>(&PartTile::Price)); \
    }
// A class given the word "Rim" exposes RimIndex, RimPrice and RimButtons, all stored in the base's
// members. The casts turn pointers to base members into pointers to members of the derived class,
// which C++ allows.
#define SL_PART_PURCHASE_REFLECT(NAME, WORD)                                                                   \
    SL_REGISTER(NAME)                                                                                          \
    void NAME::Reflect(ClassInfo<NAME>& c) {                                                                   \
        c.Name(#NAME)                                                                                          \
            .Base<PartPurchase>()                                                                              \
            .Field(WORD "Index", static_cast<int NAME::*>(&PartPurchase::Index))                               \
            .Field(WORD "Price", static_cast<int NAME::*>(&PartPurchase::Price))                               \
            .Field(WORD "Buttons", static_cast<std::vector<Ref<GameObject>> NAME::*>(&PartPurchase::Buttons)); \
    }
#define SL_PART_APPLY_REFLECT(NAME, WORD)                                                                 \
    SL_REGISTER(NAME)                                                                                     \
    void NAME::Reflect(ClassInfo<NAME>& c) {                                                              \
        c.Name(#NAME).Base<PartApply>().Field(WORD "Index", static_cast<int NAME::*>(&PartApply::Index)); \
    }

// The quoted word goes into the field names and may differ from the class name: ShowRims takes
// "Rim" and ShowRoofSpoiler takes "RSpoiler". Changing a word renames the fields that others look
// up.
SL_PART_TILE_REFLECT(ShowRims, "Rim")
SL_PART_PURCHASE_REFLECT(PurchaseRim, "Rim")
SL_PART_APPLY_REFLECT(ApplyRim, "Rim")
SL_PART_TILE_REFLECT(ShowHood, "Hood")
SL_PART_PURCHASE_REFLECT(PurchaseHood, "Hood")
SL_PART_APPLY_REFLECT(ApplyHood, "Hood")
SL_PART_TILE_REFLECT(ShowHeadlight, "Headlight")
SL_PART_PURCHASE_REFLECT(PurchaseHeadlight, "Headlight")
SL_PART_APPLY_REFLECT(ApplyHeadlight, "Headlight")
SL_PART_TILE_REFLECT(ShowScoop, "Scoop")
SL_PART_PURCHASE_REFLECT(PurchaseScoop, "Scoop")
SL_PART_APPLY_REFLECT(ApplyScoop, "Scoop")
SL_PART_TILE_REFLECT(ShowSpoiler, "Spoiler")
SL_PART_PURCHASE_REFLECT(PurchaseSpoiler, "Spoiler")
SL_PART_APPLY_REFLECT(ApplySpoiler, "Spoiler")
SL_PART_TILE_REFLECT(ShowRoofSpoiler, "RSpoiler")
SL_PART_PURCHASE_REFLECT(PurchaseRSpoiler, "RSpoiler")
SL_PART_APPLY_REFLECT(ApplyRSpoiler, "RSpoiler")
SL_PART_TILE_REFLECT(ShowBodyKit, "BodyKit")
SL_PART_PURCHASE_REFLECT(PurchaseBodyKit, "BodyKit")
SL_PART_APPLY_REFLECT(ApplyBodyKit, "BodyKit")

}  // namespace sl
