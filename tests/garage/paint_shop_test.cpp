/*
 * Exercises the body and rim paint screens on a real car model. A tab chooses the metallic or
 * matte palette, a swatch previews its colour and finish on the material, and the apply button
 * stores both as an index and a matte flag. Body and rims have separate entries, so the tests also
 * watch the part that is not being painted. Until Apply is tapped the profile still holds the old
 * look, and ReadCustomizationData restores the materials from it.
 */
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "garage/apply_paint.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/garage_car_model.h"
#include "garage/show_paint.h"
#include "garage/show_palette.h"
#include "menus/garage_refs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scenes/garage_screens.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// The first car on the turntable with the real body and rim paint screens.
class PaintShopTest : public ::testing::Test {
protected:
    PaintShopTest() {
        ProfileStore::UseInMemory();
        Log::ClearSink();
        GameObject* holder = GameObject::Create("Cars");
        car = garage::BuildCustomCarModel(*CarRoster::Game().Find(0), holder, garage::CarRole::Garage).look;
        car->ReadCustomizationData();  // as the garage does when it shows the car
        // Reading the look of a car in a fresh profile also stores its stock paint. The tests
        // compare against that entry, so its absence is reported here at the source.
        EXPECT_TRUE(ProfileStore::HasKey(Key(keys::kBodyPaintIndex)));
        GameObject* managerObj = GameObject::Create("CarManager");
        auto* manager = managerObj->AddComponent<CarManager>();
        manager->Cars.push_back(car->gameObject());
        manager->CarNames.push_back(car->CarName);
        g.carManager = manager;
        GameObject* parent = GameObject::Create("ColorsTypeMain");
        // The last argument picks the part: false builds the body's screen, true the rims'.
        body = garagescreens::BuildPaintPalette(g, parent, false);
        rim = garagescreens::BuildPaintPalette(g, parent, true);
    }
    static GameObject* At(GameObject* screen, const std::string& path) {
        Transform* t = screen->transform()->Find("Card/" + path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    static GameObject* Swatch(GameObject* screen, bool matte, int index) {
        return At(screen, std::string(matte ? "MattePalette" : "MetallicPalette") + "/Swatch_" + std::to_string(index));
    }
    static void Tap(GameObject* obj) { obj->GetComponent<Button>()->Click(); }
    // Opens the swatch's palette by its tab, then taps the swatch.
    static void Pick(GameObject* screen, bool matte, int index) {
        // The tab comes first because a swatch belongs to one palette and the tabs show one at a
        // time. Switching also hides the apply button, so its state after a pick is the swatch's
        // doing.
        Tap(At(screen, matte ? "MatteTab" : "MetallicTab"));
        Tap(Swatch(screen, matte, index));
    }
    static std::string LabelOf(GameObject* swatch) { return swatch->GetComponent<ShowPaint>()->myLabel->text; }
    static int AppliedCount(GameObject* screen) {
        int n = 0;
        // Both palettes have 21 swatches, so 42 labels are looked at, whichever palette is open.
        for (bool matte : {false, true})
            for (int i = 0; i < 21; ++i) n += LabelOf(Swatch(screen, matte, i)) == "APPLIED";
        return n;
    }
    std::string Key(std::string_view suffix) const { return keys::CarKey(car->CarName, suffix); }
    // Rims have one material per design; this reads that of the selected rim, the one a rim
    // preview changes.
    float RimFloat(const char* property) const {
        return car->RimMaterials[static_cast<size_t>(car->SelectedRim)]->GetFloat(property);
    }
    // Switching off first makes sure the screen is activated anew, even if it was already open.
    void Open(GameObject* screen) {
        screen->SetActive(false);
        screen->SetActive(true);
    }

    Engine engine;
    GarageRefs g{};
    CarCustomizationData* car = nullptr;
    GameObject* body = nullptr;
    GameObject* rim = nullptr;
};

TEST_F(PaintShopTest, ASwatchPreviewsColourAndFinishAndStoresNothing) {
    Open(body);
    Pick(body, false, 3);
    EXPECT_EQ(car->BodyMaterial->color(), car->Colors[3]);
    // A metallic preview gives 1.006, while the apply test below expects 1.02 once the paint is
    // stored. The two are distinct values, so one cannot stand in for the other; matte gives 0.02
    // in both cases.
    EXPECT_FLOAT_EQ(car->BodyMaterial->GetFloat("_RefIntensity"), 1.006f);
    EXPECT_TRUE(At(body, "ApplyButton")->ActiveSelf());
    EXPECT_EQ(At(body, "ApplyButton")->GetComponent<ApplyPaint>()->colorIndex, 3);
    Pick(body, true, 4);
    EXPECT_FLOAT_EQ(car->BodyMaterial->GetFloat("_RefIntensity"), 0.02f);
    // Two swatches were tried, 3 in metallic and 4 in matte, and the stored index and finish are
    // still the stock ones.
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBodyPaintIndex)), car->StockColorIndex);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBodyMatte)), 0);

    Open(rim);
    Pick(rim, true, 6);
    EXPECT_EQ(car->RimMaterials[static_cast<size_t>(car->SelectedRim)]->color(), car->Colors[6]);
    // Matte takes both rim properties to zero; metallic rims have 0.3 and 0.75.
    EXPECT_FLOAT_EQ(RimFloat("_Reflection"), 0.0f);
    EXPECT_FLOAT_EQ(RimFloat("_FrezPow"), 0.0f);
    EXPECT_NE(ProfileStore::GetInt(Key(keys::kRimPaintIndex)), 6);
    // Re-reading the stored look (leaving the screen) undoes both previews.
    car->ReadCustomizationData();
    EXPECT_EQ(car->BodyMaterial->color(), car->Colors[static_cast<size_t>(car->StockColorIndex)]);
    // 0.3 is the metallic value, so the finish came back along with the colour.
    EXPECT_FLOAT_EQ(RimFloat("_Reflection"), 0.3f);
}

// Applying stores index and finish for the part painted only, and labels one tile of its screen.
TEST_F(PaintShopTest, ApplyStoresIndexAndFinishForBodyAndRimsApart) {
    struct Case {
        bool isRim, matte;
        int index;
    };
    // For each part the matte case comes before the metallic one, so the second has to turn a
    // stored flag of 1 back to 0. The four indexes differ, so a value left over from an earlier
    // case would not pass.
    for (Case c : {Case{false, true, 5}, Case{false, false, 9}, Case{true, true, 2}, Case{true, false, 11}}) {
        SCOPED_TRACE(testing::Message() << "rim " << c.isRim << " matte " << c.matte << " colour " << c.index);
        GameObject* screen = c.isRim ? rim : body;
        GameObject* other = c.isRim ? body : rim;
        const std::string otherIndex = Key(c.isRim ? keys::kBodyPaintIndex : keys::kRimPaintIndex);
        // Taken before anything is tapped, as the reference for the part that must stay untouched.
        const int otherBefore = ProfileStore::GetInt(otherIndex);
        // Both screens are opened so that their labels are up to date before one is read. In the
        // third case, for example, the body holds metallic 9, so its metallic swatch 9 is the one
        // watched while the rims are painted.
        Open(screen);
        Open(other);
        const std::string otherLabel = LabelOf(Swatch(other, false, otherBefore));
        Pick(screen, c.matte, c.index);
        Tap(At(screen, "ApplyButton"));
        EXPECT_EQ(ProfileStore::GetInt(Key(c.isRim ? keys::kRimPaintIndex : keys::kBodyPaintIndex)), c.index);
        EXPECT_EQ(ProfileStore::GetInt(Key(c.isRim ? keys::kRimMatte : keys::kBodyMatte)), c.matte ? 1 : 0);
        EXPECT_EQ(ProfileStore::GetInt(otherIndex), otherBefore);
        if (c.isRim) {
            EXPECT_FLOAT_EQ(RimFloat("_Reflection"), c.matte ? 0.0f : 0.3f);
            EXPECT_FLOAT_EQ(RimFloat("_FrezPow"), c.matte ? 0.0f : 0.75f);
        } else {
            // The body's finish sits in a single property, where the rims need two.
            EXPECT_FLOAT_EQ(car->BodyMaterial->GetFloat("_RefIntensity"), c.matte ? 0.02f : 1.02f);
        }
        EXPECT_FALSE(At(screen, "ApplyButton")->ActiveSelf());
        EXPECT_EQ(LabelOf(Swatch(screen, c.matte, c.index)), "APPLIED");
        // The applied paint is a pair of index and finish: the same colour in the other palette is
        // merely owned.
        EXPECT_EQ(LabelOf(Swatch(screen, !c.matte, c.index)), "OWNED");
        // Counted over both palettes, so the label of the previously applied swatch must have
        // gone.
        EXPECT_EQ(AppliedCount(screen), 1);
        EXPECT_EQ(LabelOf(Swatch(other, false, otherBefore)), otherLabel);
    }
}

TEST_F(PaintShopTest, TheAppliedSwatchPreviewsWithoutOfferingApply) {
    Open(body);
    // The finish starts as metallic, so the stock colour's applied tile is in that palette.
    GameObject* stock = Swatch(body, false, car->StockColorIndex);
    EXPECT_EQ(LabelOf(stock), "APPLIED");
    EXPECT_EQ(LabelOf(Swatch(body, true, car->StockColorIndex)), "OWNED");  // the same colour in the other finish
    // Another colour is picked first, so that the tap on the stock swatch has an apply button to
    // hide and a preview to replace. It also leaves the metallic palette open for that tap.
    Pick(body, false, 1);
    Tap(stock);
    EXPECT_FALSE(At(body, "ApplyButton")->ActiveSelf());
    EXPECT_EQ(car->BodyMaterial->color(), car->Colors[static_cast<size_t>(car->StockColorIndex)]);
    EXPECT_FLOAT_EQ(car->BodyMaterial->GetFloat("_RefIntensity"), 1.006f);
}

TEST_F(PaintShopTest, TabsSwitchPalettesAndTitle) {
    Open(body);
    Label* title = At(body, "Title")->GetComponent<Label>();
    EXPECT_TRUE(At(body, "MetallicPalette")->ActiveSelf());
    EXPECT_FALSE(At(body, "MattePalette")->ActiveSelf());
    // Picking a swatch brings up the apply button, which gives the next tab change something to
    // hide; otherwise a design from the closed palette would still be on offer.
    Pick(body, false, 2);
    Tap(At(body, "MatteTab"));
    EXPECT_TRUE(At(body, "MattePalette")->ActiveSelf());
    EXPECT_FALSE(At(body, "MetallicPalette")->ActiveSelf());
    EXPECT_EQ(title->text, "MATTE BODY PAINT");
    EXPECT_FALSE(At(body, "ApplyButton")->ActiveSelf());
    Tap(At(body, "MetallicTab"));
    EXPECT_EQ(title->text, "METALLIC BODY PAINT");
    EXPECT_TRUE(At(body, "MetallicPalette")->ActiveSelf());
    // The same tab on the other screen names the rims, so the title depends on both the finish and
    // the part.
    Open(rim);
    Tap(At(rim, "MatteTab"));
    EXPECT_EQ(At(rim, "Title")->GetComponent<Label>()->text, "MATTE RIM PAINT");
}

}  // namespace
}  // namespace sl
