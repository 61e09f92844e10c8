/*
 * Puts a look on a car model and keeps the player's choices in the profile under keys built from
 * CarName. OnEnable picks the route: a random look for the enemy, nothing for the signature car,
 * and the stored look otherwise. Loading goes paint, finish, rims, then parts, and writes a
 * default for a missing key, so a first load also seeds the profile. A body kit hides the same
 * spoiler and hood lists, so it has to be applied before those two are chosen. PaintFittedRim
 * draws from the rim fields, which loading, previews and applying set first.
 */
#include "garage/car_customization_data.h"

#include "core/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/material.h"

namespace sl {
namespace {

// Matte and gloss as the car shaders take them.
constexpr float kFirstGlossIntensity = 1.03f;
constexpr float kGlossIntensity = 1.02f;
// A previewed gloss is a little lower than the 1.02 an applied one gets, so the body's intensity
// shifts slightly on applying; matte uses one value for both.
constexpr float kGlossPreviewIntensity = 1.006f;
constexpr float kMatteIntensity = 0.02f;
constexpr float kRimGlossReflection = 0.3f;
constexpr float kRimGlossFresnel = 0.75f;

void HideAll(const CarCustomizationData::PartList& parts) {
    for (const Ref<GameObject>& p : parts)
        if (p) p->SetActive(false);
}

// Stores the 0 as well as returning it, so the key exists after the first load.
int StoredOrZero(const std::string& key) {
    if (ProfileStore::HasKey(key)) return ProfileStore::GetInt(key);
    ProfileStore::SetInt(key, 0);
    return 0;
}

}  // namespace

void ShowOnly(const CarCustomizationData::PartList& parts, int index) {
    HideAll(parts);
    if (index >= 0 && index < static_cast<int>(parts.size()) && parts[static_cast<size_t>(index)])
        parts[static_cast<size_t>(index)]->SetActive(true);
}

// With 22 colours and stock index 20, index 3 gives Colors[3] and index 30 gives Colors[20]; with
// 10 colours both 30 and the stock index are out of range, so the result is white.
Color CarCustomizationData::PaletteColor(int index) const {
    if (index >= 0 && index < static_cast<int>(Colors.size())) return Colors[static_cast<size_t>(index)];
    if (StockColorIndex >= 0 && StockColorIndex < static_cast<int>(Colors.size()))
        return Colors[static_cast<size_t>(StockColorIndex)];
    return Color::White();
}

// The enemy flag is tested first, so it wins if both flags are set. A signature car reads nothing
// and stores nothing here.
void CarCustomizationData::OnEnable() {
    if (!isGameplay) creditManager = Find("CreditManager");
    if (isEnemy)
        ReadEnemyData();
    else if (!isSignatureCar)
        ReadCustomizationData();
}

void CarCustomizationData::Start() {
    if (!isGameplay) creditManager = Find("CreditManager");
}

// A preview overwrites the same fields an application uses, without touching the profile;
// ReadCustomizationData brings the stored choice back.
void CarCustomizationData::ShowBodyColor(bool matte, int ColorIndex) {
    isBodyMatte = matte;
    BodyColorIndex = ColorIndex;
    if (!BodyMaterial) return;
    BodyMaterial->SetFloat("_RefIntensity", matte ? kMatteIntensity : kGlossPreviewIntensity);
    BodyMaterial->SetColor("_Color", PaletteColor(BodyColorIndex));
}

// The choice is stored even when the car has no body material, and the index is stored as given,
// not as the palette entry it falls back to.
void CarCustomizationData::ApplyBodyColor(bool matte, int ColorIndex) {
    isBodyMatte = matte;
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kBodyMatte), matte ? 1 : 0);
    BodyColorIndex = ColorIndex;
    if (BodyMaterial) {
        BodyMaterial->SetFloat("_RefIntensity", matte ? kMatteIntensity : kGlossIntensity);
        BodyMaterial->SetColor("_Color", PaletteColor(BodyColorIndex));
    }
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kBodyPaintIndex), BodyColorIndex);
}

// Needs SelectedRim and the rim fields to be set first. It writes to the fitted design's material
// alone; an index without a material changes nothing.
void CarCustomizationData::PaintFittedRim() {
    if (SelectedRim < 0 || SelectedRim >= static_cast<int>(RimMaterials.size())) return;
    const std::shared_ptr<Material>& rim = RimMaterials[static_cast<size_t>(SelectedRim)];
    if (!rim) return;
    rim->SetFloat("_Reflection", isRimMatte ? 0.0f : kRimGlossReflection);
    rim->SetFloat("_FrezPow", isRimMatte ? 0.0f : kRimGlossFresnel);
    rim->SetColor("_Color", PaletteColor(RimColorIndex));
}

void CarCustomizationData::ShowRimColor(bool matte, int ColorIndex) {
    isRimMatte = matte;
    RimColorIndex = ColorIndex;
    PaintFittedRim();
}

void CarCustomizationData::ApplyRimColor(bool matte, int ColorIndex) {
    isRimMatte = matte;
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kRimMatte), matte ? 1 : 0);
    RimColorIndex = ColorIndex;
    PaintFittedRim();
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kRimPaintIndex), RimColorIndex);
}

// Returns the stored index even when it lies outside the list; ShowOnly then leaves the whole kind
// hidden.
int CarCustomizationData::ReadPart(std::string_view kind, std::string_view indexKey, const PartList& parts) {
    int chosen = StoredOrZero(keys::CarKey(CarName, indexKey));
    ProfileStore::SetString(keys::PartKey(CarName, kind, 0), std::string(keys::kUnlocked));
    ShowOnly(parts, chosen);
    return chosen;
}

void CarCustomizationData::ReadCustomizationData() {
    const std::string bodyPaintKey = keys::CarKey(CarName, keys::kBodyPaintIndex);
    if (ProfileStore::HasKey(bodyPaintKey)) {
        BodyColorIndex = ProfileStore::GetInt(bodyPaintKey);
    } else {
        BodyColorIndex = StockColorIndex;
        ProfileStore::SetInt(bodyPaintKey, StockColorIndex);
    }
    if (BodyMaterial) BodyMaterial->SetColor("_Color", PaletteColor(BodyColorIndex));

    const std::string bodyMatteKey = keys::CarKey(CarName, keys::kBodyMatte);
    float intensity;
    if (!ProfileStore::HasKey(bodyMatteKey)) {
        ProfileStore::SetInt(bodyMatteKey, 0);
        isBodyMatte = false;
        // The very first load shows 1.03 but stores the finish as 0, so the next load takes the
        // last branch and shows 1.02.
        intensity = kFirstGlossIntensity;
    } else if (ProfileStore::GetInt(bodyMatteKey) == 1) {
        isBodyMatte = true;
        intensity = kMatteIntensity;
    } else {
        isBodyMatte = false;
        intensity = kGlossIntensity;
    }
    if (BodyMaterial) BodyMaterial->SetFloat("_RefIntensity", intensity);

    const std::string rimPaintKey = keys::CarKey(CarName, keys::kRimPaintIndex);
    if (ProfileStore::HasKey(rimPaintKey))
        RimColorIndex = ProfileStore::GetInt(rimPaintKey);
    else
        ProfileStore::SetInt(rimPaintKey, RimColorIndex);
    const std::string rimMatteKey = keys::CarKey(CarName, keys::kRimMatte);
    if (!ProfileStore::HasKey(rimMatteKey)) ProfileStore::SetInt(rimMatteKey, 0);
    isRimMatte = ProfileStore::GetInt(rimMatteKey) == 1;

    const std::string rimKey = keys::CarKey(CarName, keys::kRimIndex);
    if (ProfileStore::HasKey(rimKey))
        SelectedRim = ProfileStore::GetInt(rimKey);
    else
        ProfileStore::SetInt(rimKey, 0);
    ProfileStore::SetString(keys::PartKey(CarName, keys::kRim, 0), std::string(keys::kUnlocked));
    // The four wheels take one index, so their lists need the same order of designs. SelectedRim
    // must be settled by now, since PaintFittedRim uses it to find the material.
    for (const PartList* wheel : {&FL_Rims, &FR_Rims, &BL_Rims, &BR_Rims}) ShowOnly(*wheel, SelectedRim);
    PaintFittedRim();
    // If a rim design shares the body's material, this puts the body colour back over the rim
    // colour just written.
    if (BodyMaterial) BodyMaterial->SetColor("_Color", PaletteColor(BodyColorIndex));

    const std::string kitKey = keys::CarKey(CarName, keys::kHasBodyKit);
    if (!ProfileStore::HasKey(kitKey)) {
        isKitSelected = false;
        ProfileStore::SetString(kitKey, std::string(keys::kNo));
    } else {
        isKitSelected = ProfileStore::GetString(kitKey) == keys::kYes;
    }

    // For a kind the car does not have, ReadPart does not run, so no key is written for it and its
    // Selected field stays as it was.
    if (HaveHeadlight) SelectedHeadlight = ReadPart(keys::kHeadlight, keys::kHeadlightIndex, Headlights);
    if (HaveRoofScoop) SelectedScoop = ReadPart(keys::kScoop, keys::kScoopIndex, Scoops);
    if (HasRSpoiler) SelectedRSpoiler = ReadPart(keys::kRSpoiler, keys::kRSpoilerIndex, RSpoilers);
    // Kits live in KitSetup rather than in a part list, so the steps of ReadPart are spelled out
    // here, with ApplyBodyKitData in place of ShowOnly.
    SelectedBodyKit = StoredOrZero(keys::CarKey(CarName, keys::kBodyKitIndex));
    ProfileStore::SetString(keys::PartKey(CarName, keys::kBodyKit, 0), std::string(keys::kUnlocked));
    ApplyBodyKitData(SelectedBodyKit);
    // The kit hides every spoiler and hood, so they come after it.
    if (HaveSpoiler) SelectedSpoiler = ReadPart(keys::kSpoiler, keys::kSpoilerIndex, Spoilers);
    if (HaveHood) SelectedHood = ReadPart(keys::kHood, keys::kHoodIndex, Hoods);
}

// Clears the previous kit through these seven lists, so a kit piece that is in none of them would
// stay visible after a change of kit.
void CarCustomizationData::ApplyBodyKitData(int BodyKitToShow) {
    for (const PartList* list : {&FrontBumpers, &RearBumpers, &Exhausts, &Spoilers, &WheelArchs, &SideSkirts, &Hoods})
        HideAll(*list);
    // An index outside the setup returns after the hiding, which leaves those lists hidden and the
    // body and wheels where they were.
    if (BodyKitToShow < 0 || BodyKitToShow >= static_cast<int>(KitSetup.size())) return;
    const BodyKits& kit = KitSetup[static_cast<size_t>(BodyKitToShow)];
    for (const Ref<GameObject>& piece : kit.Kits)
        if (piece) piece->SetActive(true);
    if (Body) Body->SetLocalPosition(kit.BodyPos);
    // The shorter list sets the end: with four wheels and a kit of two positions, the first two
    // wheels move.
    for (size_t j = 0; j < WheelTransforms.size() && j < kit.RimPos.size(); ++j)
        if (WheelTransforms[j]) WheelTransforms[j]->SetLocalPosition(kit.RimPos[j]);
}

// Draws a random look each time the enemy is enabled and writes nothing to the profile; the
// Selected fields are not updated to match.
void CarCustomizationData::ReadEnemyData() {
    if (BodyMaterial && !Colors.empty())
        BodyMaterial->SetColor("_Color",
                               Colors[static_cast<size_t>(Random::Range(0, static_cast<int>(Colors.size())))]);
    if (!FL_Rims.empty()) {
        // One draw serves the four wheels so that they match. It is sized by the front left list,
        // and a wheel with fewer designs shows none for an index past its end.
        int rim = Random::Range(0, static_cast<int>(FL_Rims.size()));
        for (const PartList* wheel : {&FL_Rims, &FR_Rims, &BL_Rims, &BR_Rims}) ShowOnly(*wheel, rim);
        if (rim < static_cast<int>(RimMaterials.size()) && RimMaterials[static_cast<size_t>(rim)])
            RimMaterials[static_cast<size_t>(rim)]->SetColor("_Color", PaletteColor(1));
    }
    // The kit comes before the picks below, because applying it hides the spoilers and hoods they
    // show.
    if (!KitSetup.empty()) ApplyBodyKitData(Random::Range(0, static_cast<int>(KitSetup.size())));
    auto pick = [](bool has, const PartList& parts) {
        if (has && !parts.empty()) ShowOnly(parts, Random::Range(0, static_cast<int>(parts.size())));
    };
    pick(HaveHeadlight, Headlights);
    pick(HaveRoofScoop, Scoops);
    pick(HasRSpoiler, RSpoilers);
    pick(HaveSpoiler, Spoilers);
    pick(HaveHood, Hoods);
}

bool CarCustomizationData::randomBoolean() { return Random::Value() >= 0.5f; }

SL_REGISTER(CarCustomizationData)
void CarCustomizationData::Reflect(ClassInfo<CarCustomizationData>& c) {
    using T = CarCustomizationData;
    // BodyMaterial, RimMaterials and KitSetup have no entry here. BodyColor is taken from the
    // material's colour rather than from BodyColorIndex, and is white without a material.
    c.Name("CarCustomizationData")
        .Field("CarName", &T::CarName)
        .Field("DisplayName", &T::DisplayName)
        .Field("CarIndex", &T::CarIndex)
        .Field("creditManager", &T::creditManager)
        .Field("Colors", &T::Colors)
        .Field("BodyColorIndex", &T::BodyColorIndex)
        .Field("StockColorIndex", &T::StockColorIndex)
        .Field("RimColorIndex", &T::RimColorIndex)
        .Field("isRimMatte", &T::isRimMatte)
        .Field("isBodyMatte", &T::isBodyMatte)
        .Field("FL_Rims", &T::FL_Rims)
        .Field("FR_Rims", &T::FR_Rims)
        .Field("BL_Rims", &T::BL_Rims)
        .Field("BR_Rims", &T::BR_Rims)
        .Field("SelectedRim", &T::SelectedRim)
        .Field("RimModsMenu", &T::RimModsMenu)
        .Field("HaveHood", &T::HaveHood)
        .Field("Hoods", &T::Hoods)
        .Field("SelectedHood", &T::SelectedHood)
        .Field("HoodModsMenu", &T::HoodModsMenu)
        .Field("HaveHeadlight", &T::HaveHeadlight)
        .Field("Headlights", &T::Headlights)
        .Field("SelectedHeadlight", &T::SelectedHeadlight)
        .Field("HeadlightModsMenu", &T::HeadlightModsMenu)
        .Field("HaveRoofScoop", &T::HaveRoofScoop)
        .Field("Scoops", &T::Scoops)
        .Field("SelectedScoop", &T::SelectedScoop)
        .Field("ScoopModsMenu", &T::ScoopModsMenu)
        .Field("TotalMoney", &T::TotalMoney)
        .Field("ModPoints", &T::ModPoints)
        .Field("TotalGold", &T::TotalGold)
        .Field("HaveSpoiler", &T::HaveSpoiler)
        .Field("Spoilers", &T::Spoilers)
        .Field("SelectedSpoiler", &T::SelectedSpoiler)
        .Field("SpoilerModsMenu", &T::SpoilerModsMenu)
        .Field("HasRSpoiler", &T::HasRSpoiler)
        .Field("RSpoilers", &T::RSpoilers)
        .Field("SelectedRSpoiler", &T::SelectedRSpoiler)
        .Field("RSpoilerModsMenu", &T::RSpoilerModsMenu)
        .Field("SelectedBodyKit", &T::SelectedBodyKit)
        .Field("isKitSelected", &T::isKitSelected)
        .Field("FrontBumpers", &T::FrontBumpers)
        .Field("RearBumpers", &T::RearBumpers)
        .Field("Exhausts", &T::Exhausts)
        .Field("SideSkirts", &T::SideSkirts)
        .Field("WheelArchs", &T::WheelArchs)
        .Field("Body", &T::Body)
        .Field("WheelTransforms", &T::WheelTransforms)
        .Field("BodyKitModsMenu", &T::BodyKitModsMenu)
        .Field("PurchasePopUp", &T::PurchasePopUp)
        .Field("PurchaseContinue", &T::PurchaseContinue)
        .Field("ErrorPopUp", &T::ErrorPopUp)
        .Field("ErrorContinue", &T::ErrorContinue)
        .Field("isGameplay", &T::isGameplay)
        .Field("isEnemy", &T::isEnemy)
        .Field("isSignatureCar", &T::isSignatureCar)
        .ReadOnly("BodyColor", [](const T& t) { return t.BodyMaterial ? t.BodyMaterial->color() : Color::White(); })
        .Message("ReadCustomizationData", &T::ReadCustomizationData)
        .Message("ApplyBodyKitData", &T::ApplyBodyKitData)
        .Message("ReadEnemyData", &T::ReadEnemyData);
}

}  // namespace sl
