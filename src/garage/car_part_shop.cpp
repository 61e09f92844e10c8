// The mod shop's side of a car's look: previews, purchases and fitting of the seven part kinds.
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "garage/car_customization_data.h"
#include "garage/menu_link.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/material.h"

#include <string>

namespace sl {

// These words go into both the unlock key and the index key of a part, so changing one cuts the
// car off from what is already saved under it.
std::string_view PartWord(PartKind kind) {
    switch (kind) {
        case PartKind::Rim:
            return keys::kRim;
        case PartKind::Hood:
            return keys::kHood;
        case PartKind::Headlight:
            return keys::kHeadlight;
        case PartKind::Scoop:
            return keys::kScoop;
        case PartKind::Spoiler:
            return keys::kSpoiler;
        case PartKind::RSpoiler:
            return keys::kRSpoiler;
        case PartKind::BodyKit:
            return keys::kBodyKit;
    }
    return {};
}

namespace {

// Key of the fitted design's index: one per car and kind, unlike the unlock keys, which are one
// per design.
std::string IndexKey(const std::string& car, PartKind kind) {
    return keys::CarKey(car, std::string(PartWord(kind)) + "Index");
}

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

// Rims answer with the front left wheel's list, which stands for all four wheels. A body kit is
// spread over several lists and gives null, so callers must handle that kind before they
// dereference the result.
const CarCustomizationData::PartList* CarCustomizationData::PartsOf(PartKind kind) const {
    switch (kind) {
        case PartKind::Rim:
            return &FL_Rims;
        case PartKind::Hood:
            return &Hoods;
        case PartKind::Headlight:
            return &Headlights;
        case PartKind::Scoop:
            return &Scoops;
        case PartKind::Spoiler:
            return &Spoilers;
        case PartKind::RSpoiler:
            return &RSpoilers;
        case PartKind::BodyKit:
            return nullptr;
    }
    return nullptr;
}

// Gives write access to the member for a kind, so buying and fitting share one path. The last
// return keeps the pointer non-null even for a value outside the enum, as callers dereference it
// unchecked.
int* CarCustomizationData::FittedField(PartKind kind) {
    switch (kind) {
        case PartKind::Rim:
            return &SelectedRim;
        case PartKind::Hood:
            return &SelectedHood;
        case PartKind::Headlight:
            return &SelectedHeadlight;
        case PartKind::Scoop:
            return &SelectedScoop;
        case PartKind::Spoiler:
            return &SelectedSpoiler;
        case PartKind::RSpoiler:
            return &SelectedRSpoiler;
        case PartKind::BodyKit:
            return &SelectedBodyKit;
    }
    return &SelectedRim;
}

int CarCustomizationData::FittedPart(PartKind kind) const {
    // The cast only lets this const method reuse FittedField; the value is read, not changed.
    return *const_cast<CarCustomizationData*>(this)->FittedField(kind);
}

int CarCustomizationData::PartCount(PartKind kind) const {
    // Kits are counted from KitSetup because PartsOf has no list for them.
    if (kind == PartKind::BodyKit) return static_cast<int>(KitSetup.size());
    return static_cast<int>(PartsOf(kind)->size());
}

bool CarCustomizationData::HasPart(PartKind kind) const {
    switch (kind) {
        case PartKind::Hood:
            return HaveHood;
        case PartKind::Headlight:
            return HaveHeadlight;
        case PartKind::Scoop:
            return HaveRoofScoop;
        case PartKind::Spoiler:
            return HaveSpoiler;
        case PartKind::RSpoiler:
            return HasRSpoiler;
        // Rims and body kits have no flag of their own and count as present on every car.
        default:
            return true;
    }
}

Ref<GameObject> CarCustomizationData::PartMenu(PartKind kind) const {
    switch (kind) {
        case PartKind::Rim:
            return RimModsMenu;
        case PartKind::Hood:
            return HoodModsMenu;
        case PartKind::Headlight:
            return HeadlightModsMenu;
        case PartKind::Scoop:
            return ScoopModsMenu;
        case PartKind::Spoiler:
            return SpoilerModsMenu;
        case PartKind::RSpoiler:
            return RSpoilerModsMenu;
        case PartKind::BodyKit:
            return BodyKitModsMenu;
    }
    return {};
}

// Changes the models only: neither the profile nor the fitted indices are written, so a preview
// leaves the saved choice alone.
void CarCustomizationData::ShowPart(PartKind kind, int index) {
    if (kind == PartKind::Rim) {
        for (const PartList* wheel : {&FL_Rims, &FR_Rims, &BL_Rims, &BR_Rims}) ShowOnly(*wheel, -1);
        // The colour is set between the two passes, before the chosen rim is selected.
        // RimMaterials may be shorter than the rim lists or hold a null; then the colouring is
        // skipped and the wheels still switch.
        if (index >= 0 && index < static_cast<int>(RimMaterials.size()) && RimMaterials[static_cast<size_t>(index)])
            RimMaterials[static_cast<size_t>(index)]->SetColor("_Color", PaletteColor(RimColorIndex));
        for (const PartList* wheel : {&FL_Rims, &FR_Rims, &BL_Rims, &BR_Rims}) ShowOnly(*wheel, index);
        return;
    }
    if (kind != PartKind::BodyKit) {
        ShowOnly(*PartsOf(kind), index);
        return;
    }
    // A kit preview swaps the kit's own pieces; the fitted spoiler and hood stay.
    for (const PartList* list : {&FrontBumpers, &RearBumpers, &Exhausts, &WheelArchs, &SideSkirts}) ShowOnly(*list, -1);
    // An index outside KitSetup stops here, with the body and wheels left where they were.
    if (index < 0 || index >= static_cast<int>(KitSetup.size())) return;
    const BodyKits& kit = KitSetup[static_cast<size_t>(index)];
    for (const Ref<GameObject>& piece : kit.Kits) SetActive(piece, true);
    // Positions are set outright for each kit, not added to the current ones, so previewing
    // several kits in a row does not build up an offset.
    if (Body) Body->SetLocalPosition(kit.BodyPos);
    for (size_t j = 0; j < WheelTransforms.size() && j < kit.RimPos.size(); ++j)
        if (WheelTransforms[j]) WheelTransforms[j]->SetLocalPosition(kit.RimPos[j]);
}

// Returns false, with the profile unwritten, when the points are too few. Otherwise the part is
// unlocked, fitted and paid for in one go.
bool CarCustomizationData::PurchasePart(PartKind kind, int index, int price) {
    const Ref<GameObject> menu = PartMenu(kind);
    // The balance is read afresh from the profile, and both the check and the deduction use this
    // value. The price may equal it: 50 points buy a part for 50 and leave 0, while 49 do not.
    ModPoints = ProfileStore::GetInt(keys::kModPoints);
    if (ModPoints < price) {
        SetActive(menu, false);
        // The pop-up is given the menu to go back to before it opens, since that menu has just
        // been hidden.
        menu_link::SetBackMenu(ErrorContinue, menu);
        SetActive(ErrorPopUp, true);
        return false;
    }
    // The unlock is stored per design and the index per kind. After buying hood 1 and then hood 2,
    // both are unlocked and the index is 2.
    ProfileStore::SetString(keys::PartKey(CarName, PartWord(kind), index), std::string(keys::kUnlocked));
    ProfileStore::SetInt(IndexKey(CarName, kind), index);
    *FittedField(kind) = ProfileStore::GetInt(IndexKey(CarName, kind));
    if (kind == PartKind::BodyKit) {
        // The kit flag lives in the profile and in isKitSelected; the two must change together.
        ProfileStore::SetString(keys::CarKey(CarName, keys::kHasBodyKit), std::string(keys::kYes));
        isKitSelected = true;
    }
    ProfileStore::SetInt(keys::kModPoints, ModPoints - price);
    SetActive(menu, false);
    menu_link::SetBackMenu(PurchaseContinue, menu);
    SetActive(PurchasePopUp, true);
    RefreshWallet(creditManager);
    return true;
}

// Fits a design without looking at its unlock state or the points, so the caller has to offer only
// designs the player may use.
void CarCustomizationData::ApplyPart(PartKind kind, int index) {
    ProfileStore::SetInt(IndexKey(CarName, kind), index);
    *FittedField(kind) = ProfileStore::GetInt(IndexKey(CarName, kind));
    const Ref<GameObject> menu = PartMenu(kind);
    if (kind == PartKind::BodyKit) {
        // Kit 0 is the stock one, so fitting it counts as having no kit.
        const bool stock = index == 0;
        isKitSelected = !stock;
        // Saved before the rebuild below, so the profile already holds the new flag when
        // ReadCustomizationData runs.
        ProfileStore::SetString(keys::CarKey(CarName, keys::kHasBodyKit), std::string(stock ? keys::kNo : keys::kYes));
        // The stock kit: rebuild the whole look, which shows the fitted spoiler and hood again.
        if (stock) ReadCustomizationData();
    }
    if (menu) {  // its tiles relabel as it comes back
        menu->SetActive(false);
        menu->SetActive(true);
    }
}

}  // namespace sl
