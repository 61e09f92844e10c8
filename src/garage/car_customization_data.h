#pragma once

#include "garage/part_kind.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class Material;
class Transform;

// One body kit of a car: its pieces, and where the body and the four wheels sit with it.
struct BodyKits {
    std::vector<Ref<GameObject>> Kits;
    Vector3 BodyPos{};
    std::vector<Vector3> RimPos;  // front left, front right, back left, back right
};

// A car model's look: paint and matte flags of body and rims, and the chosen part of each kind. It
// reads the stored look whenever the model is switched on and applies it to the model; the race
// opponent gets a random look, and the season's prize car keeps the look it was built with.
class CarCustomizationData : public Component {
    SL_COMPONENT(CarCustomizationData)
public:
    using PartList = std::vector<Ref<GameObject>>;

    std::string CarName, DisplayName;
    int CarIndex = 0;
    Ref<GameObject> creditManager;
    std::vector<Color> Colors;  // the palette of body and rims; 20 is the stock colour
    int BodyColorIndex = 0;
    int StockColorIndex = 20;
    int RimColorIndex = 0;
    bool isRimMatte = false;
    std::shared_ptr<Material> BodyMaterial;
    bool isBodyMatte = false;
    PartList FL_Rims, FR_Rims, BL_Rims, BR_Rims;
    std::vector<std::shared_ptr<Material>> RimMaterials;  // one per rim design
    int SelectedRim = 0;
    Ref<GameObject> RimModsMenu;
    bool HaveHood = true;
    PartList Hoods;
    int SelectedHood = 0;
    Ref<GameObject> HoodModsMenu;
    bool HaveHeadlight = true;
    PartList Headlights;
    int SelectedHeadlight = 0;
    Ref<GameObject> HeadlightModsMenu;
    bool HaveRoofScoop = false;
    PartList Scoops;
    int SelectedScoop = 0;
    Ref<GameObject> ScoopModsMenu;
    int TotalMoney = 0, ModPoints = 0, TotalGold = 0;
    bool HaveSpoiler = true;
    PartList Spoilers;
    int SelectedSpoiler = 0;
    Ref<GameObject> SpoilerModsMenu;
    bool HasRSpoiler = false;
    PartList RSpoilers;
    int SelectedRSpoiler = 0;
    Ref<GameObject> RSpoilerModsMenu;
    int SelectedBodyKit = 0;
    bool isKitSelected = false;
    PartList FrontBumpers, RearBumpers, Exhausts, SideSkirts, WheelArchs;
    Ref<Transform> Body;
    std::vector<Ref<Transform>> WheelTransforms;  // in the order of a kit's rim positions
    std::vector<BodyKits> KitSetup;               // entry 0 is the stock kit
    Ref<GameObject> BodyKitModsMenu, PurchasePopUp, PurchaseContinue, ErrorPopUp, ErrorContinue;
    bool isGameplay = false;
    bool isEnemy = false;
    bool isSignatureCar = false;

    void OnEnable() override;
    void Start() override;

    // Paint: a preview changes the model only; an application also stores the choice.
    void ShowBodyColor(bool matte, int ColorIndex);
    void ApplyBodyColor(bool matte, int ColorIndex);
    void ShowRimColor(bool matte, int ColorIndex);
    void ApplyRimColor(bool matte, int ColorIndex);

    // The mod shop, for every kind alike: a preview shows the part on the model and stores nothing;
    // a purchase pays the mod points, stores the part owned and fits it (false, and nothing stored,
    // when the balance is short); an application fits an owned part.
    void ShowPart(PartKind kind, int index);
    bool PurchasePart(PartKind kind, int index, int price);
    void ApplyPart(PartKind kind, int index);
    int FittedPart(PartKind kind) const;
    int PartCount(PartKind kind) const;
    // The designs of a kind (the front left wheel's for rims); null for body kits, which are KitSetup.
    const PartList* PartsOf(PartKind kind) const;
    bool HasPart(PartKind kind) const;
    Ref<GameObject> PartMenu(PartKind kind) const;

    void ShowRim(int RimToShow) { ShowPart(PartKind::Rim, RimToShow); }
    void RimPurchase(int RimToPurchase, int RimPrice) { PurchasePart(PartKind::Rim, RimToPurchase, RimPrice); }
    void ApplyRim(int RimToApply) { ApplyPart(PartKind::Rim, RimToApply); }
    void ShowHood(int HoodToShow) { ShowPart(PartKind::Hood, HoodToShow); }
    void HoodPurchase(int HoodToPurchase, int HoodPrice) { PurchasePart(PartKind::Hood, HoodToPurchase, HoodPrice); }
    void ApplyHood(int HoodToApply) { ApplyPart(PartKind::Hood, HoodToApply); }
    void ShowHeadlight(int HeadlightToShow) { ShowPart(PartKind::Headlight, HeadlightToShow); }
    void HeadlightPurchase(int HeadlightToPurchase, int HeadlightPrice) {
        PurchasePart(PartKind::Headlight, HeadlightToPurchase, HeadlightPrice);
    }
    void ApplyHeadlight(int HeadlightToApply) { ApplyPart(PartKind::Headlight, HeadlightToApply); }
    void ShowScoop(int ScoopToShow) { ShowPart(PartKind::Scoop, ScoopToShow); }
    void ScoopPurchase(int ScoopToPurchase, int ScoopPrice) {
        PurchasePart(PartKind::Scoop, ScoopToPurchase, ScoopPrice);
    }
    void ApplyScoop(int ScoopToApply) { ApplyPart(PartKind::Scoop, ScoopToApply); }
    void ShowSpoiler(int SpoilerToShow) { ShowPart(PartKind::Spoiler, SpoilerToShow); }
    void SpoilerPurchase(int SpoilerToPurchase, int SpoilerPrice) {
        PurchasePart(PartKind::Spoiler, SpoilerToPurchase, SpoilerPrice);
    }
    void ApplySpoiler(int SpoilerToApply) { ApplyPart(PartKind::Spoiler, SpoilerToApply); }
    void ShowRSpoiler(int RSpoilerToShow) { ShowPart(PartKind::RSpoiler, RSpoilerToShow); }
    void RSpoilerPurchase(int RSpoilerToPurchase, int RSpoilerPrice) {
        PurchasePart(PartKind::RSpoiler, RSpoilerToPurchase, RSpoilerPrice);
    }
    void ApplyRSpoiler(int RSpoilerToApply) { ApplyPart(PartKind::RSpoiler, RSpoilerToApply); }
    void ShowBodyKit(int BodyKitToShow) { ShowPart(PartKind::BodyKit, BodyKitToShow); }
    void BodyKitPurchase(int KitToPurchase, int KitPrice) { PurchasePart(PartKind::BodyKit, KitToPurchase, KitPrice); }
    void ApplyBodyKit(int KitToApply) { ApplyPart(PartKind::BodyKit, KitToApply); }

    void ReadCustomizationData();
    void ApplyBodyKitData(int BodyKitToShow);
    void ReadEnemyData();
    bool randomBoolean();

    // The palette colour at an index; the stock colour, else white, for an index outside it.
    Color PaletteColor(int index) const;

private:
    // Writes the rim finish and colour on the fitted rim design's material.
    void PaintFittedRim();
    // Loads the chosen part of one kind (stored or 0), marks its part 0 owned and shows it.
    int* FittedField(PartKind kind);
    int ReadPart(std::string_view kind, std::string_view indexKey, const PartList& parts);
};

// Shows entry `index` of a part list and hides the others; an index outside it hides them all.
void ShowOnly(const CarCustomizationData::PartList& parts, int index);

}  // namespace sl
