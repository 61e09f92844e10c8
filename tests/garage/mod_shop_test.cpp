/*
 * Puts one set of tests through the mod shop for each part kind in kPartKinds, on a real car model
 * with a real menu. Tapping a tile previews its design on the model and settles whether the buy or
 * the apply button shows; those buttons then write the profile, and ReadCustomizationData brings
 * the model back to what is stored. The tests therefore compare three views that may differ for a
 * while: the design on the model, the stored entries and the tile labels.
 */
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/garage_car_model.h"
#include "garage/part_shop_buttons.h"
#include "garage/part_thumbnails.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "scenes/garage_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sl {
namespace {

// The first car (it has every kind) with one real menu of each kind and the mods pop-ups.
class ModShopTest : public ::testing::TestWithParam<PartKind> {
protected:
    // The in-memory profile comes first, since reading the car's look goes through it. The
    // manager, the model list and the pop-ups are in place before the shop is built. `kind` has
    // its value already, because member initializers run before this body.
    ModShopTest() {
        ProfileStore::UseInMemory();
        Log::ClearSink();
        g.canvas = GameObject::Create("GarageCanvas");
        GameObject* holder = GameObject::Create("Cars");
        car = garage::BuildCustomCarModel(*CarRoster::Game().Find(0), holder, garage::CarRole::Garage).look;
        car->ReadCustomizationData();  // as the garage does when it shows the car
        GameObject* managerObj = GameObject::Create("CarManager");
        auto* manager = managerObj->AddComponent<CarManager>();
        manager->Cars.push_back(car->gameObject());
        manager->CarNames.push_back(car->CarName);
        g.carManager = manager;
        g.carModels = {car->gameObject()};
        garagescreens::BuildModsPopUps(g);
        menu = garagescreens::BuildPartShop(g, "Shop", kind, "SHOP", *car, ui::Fill());
        // The car knows its menu before the menu is first shown; the purchase tests expect the
        // pop-ups' OK buttons to lead back to it.
        SetMenuOf(kind, menu);
        menu->SetActive(true);
    }
    // The array is indexed by the enum's value, so its order must follow PartKind, with the body
    // kit last. A kind inserted in the middle would shift the menus after it unless this list
    // changed too.
    void SetMenuOf(PartKind k, GameObject* m) {
        Ref<GameObject>* fields[] = {&car->RimModsMenu,    &car->HoodModsMenu,    &car->HeadlightModsMenu,
                                     &car->ScoopModsMenu,  &car->SpoilerModsMenu, &car->RSpoilerModsMenu,
                                     &car->BodyKitModsMenu};
        *fields[static_cast<int>(k)] = m;
    }
    GameObject* Find(const std::string& path) const {
        Transform* t = menu->transform()->Find("Card/" + path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    GameObject* Tile(int i) const { return Find("Tiles/Tile_" + std::to_string(i)); }
    GameObject* Buy() const { return Find("PurchaseButton"); }
    GameObject* Apply() const { return Find("ApplyButton"); }
    void Tap(GameObject* obj) const { obj->GetComponent<Button>()->Click(); }
    std::string LabelOf(int i) const { return Tile(i)->GetComponent<PartTile>()->myLabel->text; }
    // Two sorts of entry matter here: this one holds the state of a single design, "Locked" or
    // "Unlocked", while IndexKey holds the number of the fitted design, one per kind.
    std::string PartKey(int i) const { return keys::PartKey(car->CarName, PartWord(kind), i); }
    std::string IndexKey() const { return keys::CarKey(car->CarName, std::string(PartWord(kind)) + "Index"); }
    int Price(int i) const { return Tile(i)->GetComponent<PartTile>()->Price; }
    void Reopen() const {
        menu->SetActive(false);
        menu->SetActive(true);
    }
    // The design on show on the model: for a body kit, the kit whose body position the body has.
    int Shown() const {
        // Kits are told apart by an exact match of the body's position. The first match wins, and
        // -1 means the body sits at no kit's position.
        if (kind == PartKind::BodyKit) {
            for (size_t k = 0; k < car->KitSetup.size(); ++k)
                if (car->Body->localPosition() == car->KitSetup[k].BodyPos) return static_cast<int>(k);
            return -1;
        }
        // Same order as PartKind, without the body kit, which has returned above. Rims are judged
        // by the FL_Rims list alone.
        const std::vector<CarCustomizationData::PartList*> lists = {&car->FL_Rims, &car->Hoods,    &car->Headlights,
                                                                    &car->Scoops,  &car->Spoilers, &car->RSpoilers};
        const CarCustomizationData::PartList& parts = *lists[static_cast<size_t>(kind)];
        // Stays -1 if no part is active. With several active the highest index wins: parts 0 and 2
        // give 2.
        int shown = -1;
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->ActiveSelf()) shown = static_cast<int>(i);
        return shown;
    }

    Engine engine;
    PartKind kind = GetParam();
    GarageRefs g{};
    CarCustomizationData* car = nullptr;
    GameObject* menu = nullptr;
};

TEST_P(ModShopTest, ANewDesignIsPreviewedLockedAndOffered) {
    // The test taps tile 2, so three designs are the least it can work with.
    ASSERT_GE(car->PartCount(kind), 3);
    EXPECT_EQ(LabelOf(0), "APPLIED");
    EXPECT_EQ(LabelOf(1), "AVAILABLE");
    // An untouched design has no entry at all; the first tap is what writes "Locked". The tile
    // reads "AVAILABLE" even before that.
    EXPECT_FALSE(ProfileStore::HasKey(PartKey(2)));
    Tap(Tile(2));
    EXPECT_EQ(ProfileStore::GetString(PartKey(2)), "Locked");
    EXPECT_TRUE(Buy()->ActiveSelf());
    EXPECT_FALSE(Apply()->ActiveSelf());
    EXPECT_EQ(Buy()->GetComponent<PartPurchase>()->Index, 2);
    EXPECT_EQ(Buy()->GetComponent<PartPurchase>()->PriceLabel->text, std::to_string(Price(2)));
    EXPECT_EQ(Shown(), 2);
    // The model shows design 2 while the stored index is still 0, which is what makes this a
    // preview.
    EXPECT_EQ(ProfileStore::GetInt(IndexKey()), 0);
    // Leaving the menu re-reads the stored look: the unbought design goes.
    car->ReadCustomizationData();
    EXPECT_EQ(Shown(), 0);
    // A second look still offers the purchase.
    Tap(Tile(2));
    // The first tap found no entry and this one finds "Locked"; both must end in an offer.
    EXPECT_TRUE(Buy()->ActiveSelf());
}

TEST_P(ModShopTest, AShortPurchaseStoresNothing) {
    // One point short, the nearest failing balance: for a price of 500 this would store 499.
    ProfileStore::SetInt(keys::kModPoints, Price(1) - 1);
    Tap(Tile(1));
    Tap(Buy());
    EXPECT_EQ(ProfileStore::GetString(PartKey(1)), "Locked");
    EXPECT_EQ(ProfileStore::GetInt(IndexKey()), 0);
    EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), Price(1) - 1);
    EXPECT_TRUE(car->ErrorPopUp->ActiveSelf());
    EXPECT_FALSE(car->PurchasePopUp->ActiveSelf());
    // The menu gives way to the error pop-up, and the OK button's BackMenu is the way back to it.
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(car->ErrorContinue->GetComponent<PopupOkay>()->BackMenu.Get(), menu);
}

TEST_P(ModShopTest, TheExactPriceBuysAndFits) {
    // The other side of the boundary: a balance equal to the price is enough and leaves 0.
    ProfileStore::SetInt(keys::kModPoints, Price(1));
    Tap(Tile(1));
    Tap(Buy());
    EXPECT_EQ(ProfileStore::GetString(PartKey(1)), "Unlocked");
    EXPECT_EQ(ProfileStore::GetInt(IndexKey()), 1);
    EXPECT_EQ(car->FittedPart(kind), 1);
    EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), 0);
    // Buying a kit sets the flag to "Yes"; for the other kinds the entry must exist and read "No",
    // since a missing one would not equal it.
    EXPECT_EQ(ProfileStore::GetString(keys::CarKey(car->CarName, keys::kHasBodyKit)),
              kind == PartKind::BodyKit ? "Yes" : "No");
    EXPECT_TRUE(car->PurchasePopUp->ActiveSelf());
    EXPECT_EQ(car->PurchaseContinue->GetComponent<PopupOkay>()->BackMenu.Get(), menu);
    menu->SetActive(true);  // the pop-up's OK shows the menu again
    EXPECT_EQ(LabelOf(1), "APPLIED");
    EXPECT_EQ(LabelOf(0), "AVAILABLE");
    car->ReadCustomizationData();  // and the bought design is the stored one
    EXPECT_EQ(Shown(), 1);
}

TEST_P(ModShopTest, OwnedDesignsOfferTheApplyAndTheFittedOneNeither) {
    // Ownership is written straight to the profile and no mod points are stored, so Apply has to
    // work without a payment.
    ProfileStore::SetString(PartKey(2), "Unlocked");
    Tap(Tile(0));  // fitted
    EXPECT_FALSE(Buy()->ActiveSelf());
    EXPECT_FALSE(Apply()->ActiveSelf());
    EXPECT_EQ(Shown(), 0);
    Tap(Tile(2));  // owned, not fitted
    EXPECT_FALSE(Buy()->ActiveSelf());
    EXPECT_TRUE(Apply()->ActiveSelf());
    Tap(Apply());
    EXPECT_EQ(ProfileStore::GetInt(IndexKey()), 2);
    EXPECT_EQ(LabelOf(2), "APPLIED");
    EXPECT_EQ(LabelOf(0), "AVAILABLE");
    // Design 2 is now the fitted one, and a fitted design offers neither button, so Apply hides
    // itself after its own click.
    EXPECT_FALSE(Apply()->ActiveSelf());
    EXPECT_EQ(Shown(), 2);
    // Back to the first design; a body kit goes back to the stock look with its spoiler and hood.
    Tap(Tile(0));
    // Design 0 can be applied again although this test never stored a state for it.
    Tap(Apply());
    EXPECT_EQ(ProfileStore::GetInt(IndexKey()), 0);
    EXPECT_EQ(Shown(), 0);
    if (kind == PartKind::BodyKit) {
        EXPECT_EQ(ProfileStore::GetString(keys::CarKey(car->CarName, keys::kHasBodyKit)), "No");
        EXPECT_TRUE(car->Spoilers[static_cast<size_t>(car->SelectedSpoiler)]->ActiveSelf());
        EXPECT_TRUE(car->Hoods[static_cast<size_t>(car->SelectedHood)]->ActiveSelf());
    }
}

TEST_P(ModShopTest, AnUnknownStoredValueOnlyHidesTheButtons) {
    // Neither of the two known states. The tap must not take it for owned or for sale, and the
    // model keeps design 0.
    ProfileStore::SetString(PartKey(1), "Maybe");
    Tap(Tile(1));
    EXPECT_FALSE(Buy()->ActiveSelf());
    EXPECT_FALSE(Apply()->ActiveSelf());
    EXPECT_EQ(Shown(), 0);
}

// Each tile shows its design drawn from the model's own parts: the designs differ, so do their
// pictures; a design with nothing to draw keeps its number instead; and a reopened garage reuses them.
TEST_P(ModShopTest, TilesShowAPictureOfTheirDesign) {
    std::vector<std::shared_ptr<Image>> pictures;
    // Five tiles at most, fewer where the kind has fewer designs.
    for (int i = 0; i < std::min(car->PartCount(kind), 5); ++i) {
        GameObject* icon = Find("Tiles/Tile_" + std::to_string(i) + "/Icon");
        Sprite* picture = icon->transform()->Find("Picture")->gameObject()->GetComponent<Sprite>();
        GameObject* number = icon->transform()->Find("Number")->gameObject();
        const std::shared_ptr<Image> drawn = PartThumbnail(*car, kind, i);
        // This compares pointers, not pixels: asking for the same design again must return the
        // very image the tile holds.
        EXPECT_EQ(picture->image, drawn) << i;
        EXPECT_EQ(number->ActiveSelf(), drawn == nullptr) << i;
        if (!drawn) continue;
        int covered = 0;
        // Pixels take four bytes each with alpha last, so the walk starts at 3 and steps by 4; the
        // third pixel's alpha is byte 11. A pixel counts as covered once its alpha is above zero.
        for (size_t p = 3; p < drawn->pixels.size(); p += 4) covered += drawn->pixels[p] > 0;
        // More than a twentieth of the area: a 100 by 100 picture needs over 500 covered pixels.
        EXPECT_GT(covered, drawn->width * drawn->height / 20) << i << ": the part fills some of the picture";
        // Here the contents are compared, against the pictures kept so far, so two designs that
        // were drawn alike fail even as separate images.
        for (const auto& other : pictures) EXPECT_NE(other->pixels, drawn->pixels) << i;
        pictures.push_back(drawn);
    }
    // With fewer than two pictures the comparison above would never have run.
    EXPECT_GE(pictures.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModShopTest, ::testing::ValuesIn(kPartKinds),
                         [](const testing::TestParamInfo<PartKind>& info) {
                             // The kind's word becomes the test's name suffix, so the words must
                             // be unique and made of characters that GoogleTest accepts in names.
                             return std::string(PartWord(info.param));
                         });

}  // namespace
}  // namespace sl
