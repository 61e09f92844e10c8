/*
 * Walks the built car screens through whole player journeys: building and revealing a car, buying
 * a blueprint, buying an upgrade. The constructor fills a context with bare objects and hands it
 * to BuildCarScreens; the tests then tap buttons by path, run frames where a screen needs time,
 * and read the outcome from active flags, label texts and the in-memory profile. Profile values go
 * in before the screen under test is activated, because the labels and icons checked right
 * afterwards already depend on them.
 */
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "scenes/garage_car_panels.h"

#include "garage_fixture.h"

namespace sl::test {
namespace {

// The car screens as the garage builds them, over a bare canvas with the menu's pieces stood in.
class CarScreensTest : public GarageTest {
protected:
    // The base constructor has already run, so the profile is in memory and `camera` and `back`
    // exist. The context must be complete before the build on the last line; `context` keeps a
    // copy through which the tests reach the same objects.
    CarScreensTest() {
        canvas = ui::MakeNode(nullptr, "GarageCanvas", ui::Fill());
        garage::CarPanelContext c;
        c.canvas = canvas;
        c.topBar = ui::MakeNode(canvas, "TopBar", ui::TopStrip(100));
        c.buttonEffect = Hidden("ButtonEffect", canvas);
        c.garageAlpha = Hidden("GarageAlpha", canvas);
        c.storyMain = Hidden("StoryMain", canvas);
        c.customizationMain = Hidden("CustomizationMain", canvas);
        c.purchasePopUp = Hidden("PurchasePopUp", canvas);
        // This button carries the probe registered as PopupOkay, which lets the shop test read the
        // menu a purchase leads back to.
        OkButton("OkButton", c.purchasePopUp);
        c.errorPopUp = Hidden("ErrorPopUp", canvas);
        OkButton("OkButton", c.errorPopUp);
        c.backButton = back;
        GameObject* holder = GameObject::Create("Cars");
        manager = GameObject::Create("CarManager")->AddComponent<CarManager>();
        // Both lists grow in the same pass, so one index names the same car in each. The reveal
        // test counts on this when it looks for the starter car at Cars[0].
        for (const RosterCar& car : CarRoster::Game().Cars()) {
            manager->Cars.push_back(Hidden("Car_" + car.CarName, holder));
            manager->CarNames.push_back(car.CarName);
        }
        c.carManager = manager;
        c.carsHolder = holder;
        // Each name goes into the context and onto the camera's Animation, so a shot asked for by
        // name has a clip to play.
        for (int k = 1; k <= 5; ++k) {
            c.revealClips.push_back("RevealShot" + std::to_string(k));
            AddClip(camera, c.revealClips.back(), 1.0f);
        }
        AddClip(camera, "CamToCar", 1.0f);
        context = c;
        panels = garage::BuildCarScreens(c);
    }
    // Paths start below the canvas and leave out its name. A missing object gives null, which Tap
    // turns into a failure that prints the path.
    GameObject* At(const std::string& path) const {
        Transform* t = canvas->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Click is called straight on the component, so the active check is what keeps a test from
    // pressing a button the player could not see. A failed ASSERT leaves this helper but not the
    // calling test.
    void Tap(const std::string& path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        o->GetComponent<Button>()->Click();
    }

    GameObject* canvas = nullptr;
    CarManager* manager = nullptr;
    garage::CarPanelContext context;
    garage::CarPanels panels;
};

TEST_F(CarScreensTest, TheStarterCarIsBuiltAndRevealedFromTheCarList) {
    // Three blueprints are the full need of this car, hence "3/3" and the build icon; the VLT4 has
    // none stored and offers a search instead.
    ProfileStore::SetInt(keys::CarKey("ZR3", keys::kBluePrints), 3);
    // The probe starts out clickable, so it is shut here to let the later check prove that the
    // build opened it.
    backButton->Clickable = false;
    panels.garageMain->SetActive(true);
    EXPECT_TRUE(At("GarageMain/Cars/Car_ZR3/BuildIcon")->ActiveSelf());
    EXPECT_EQ(At("GarageMain/Cars/Car_ZR3/BluePrintsLabel")->GetComponent<Label>()->text, "BluePrints 3/3");
    EXPECT_TRUE(At("GarageMain/Cars/Car_VLT4/SearchButton")->ActiveSelf());

    Tap("GarageMain/Cars/Car_ZR3");
    Run(0.1f);
    EXPECT_TRUE(panels.newCarEffect->ActiveSelf());
    EXPECT_FALSE(panels.garageMain->ActiveSelf());
    EXPECT_EQ(ProfileStore::GetString(keys::kFirstRun), "Done");
    EXPECT_TRUE(backButton->Clickable);
    EXPECT_EQ(backButton->state, menu_link::kAtCustomizationMain);
    EXPECT_EQ(At("NewCarEffect/Card/CarName")->GetComponent<Label>()->text, "Zephra ZR3");

    Tap("NewCarEffect/Card/ContinueButton");
    EXPECT_TRUE(panels.carReveal->ActiveSelf());
    EXPECT_FALSE(context.topBar->ActiveSelf());
    EXPECT_TRUE(context.carsHolder->ActiveSelf());
    EXPECT_TRUE(manager->Cars[0]->ActiveSelf()) << "the built car is on display";
    EXPECT_EQ(At("CarReveal/CarName")->GetComponent<Label>()->text, "Zephra ZR3");
    Run(0.5f);
    EXPECT_FALSE(panels.newCarEffect->ActiveSelf());
    // Loader 2.7 s, then four shots of 0.7 s and three fades of 0.6 s before the button.
    Run(2.7f + 4 * 0.7f + 3 * 0.6f);
    // 7.3 s have run since the half second above, so the button has had 7.8 s from the tap to
    // appear.
    ASSERT_TRUE(At("CarReveal/ContinueButton")->ActiveSelf());
    Tap("CarReveal/ContinueButton");
    EXPECT_TRUE(context.topBar->ActiveSelf());
    // Just longer than the one-second clips on the camera. The top bar, by contrast, was back
    // before a single frame ran.
    Run(1.1f);
    EXPECT_TRUE(context.customizationMain->ActiveSelf());
    EXPECT_FALSE(panels.carReveal->ActiveSelf());
}

TEST_F(CarScreensTest, TheBlueprintShopSellsThroughItsOneBuyButton) {
    ProfileStore::SetInt(keys::kMoney, 1000);
    ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
    panels.bluePrintMain->SetActive(true);
    // Nothing is on offer until a tile is tapped, so the shared button starts hidden; the tap then
    // fills in name, price and currency icon.
    EXPECT_FALSE(At("BluePrintMain/BuyButton")->ActiveSelf());
    Tap("BluePrintMain/Tiles/Tile_VLT4");
    EXPECT_EQ(At("BluePrintMain/BuyButton/CarName")->GetComponent<Label>()->text, "Voltaro V4 Sprint");
    EXPECT_EQ(At("BluePrintMain/BuyButton/PriceChip/PriceLabel")->GetComponent<Label>()->text, "600");
    EXPECT_TRUE(At("BluePrintMain/BuyButton/PriceChip/CashIcon")->ActiveSelf());
    Tap("BluePrintMain/BuyButton");
    EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("VLT4", keys::kBluePrints)), 1);
    // 1000 - 600 = 400, so the price was charged once.
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 400);
    EXPECT_TRUE(context.purchasePopUp->ActiveSelf());
    EXPECT_EQ(BackMenuOf(context.purchasePopUp->transform()->Find("OkButton")->gameObject()), panels.bluePrintMain);
    // Gold cars need gold.
    panels.bluePrintMain->SetActive(true);
    Tap("BluePrintMain/Tiles/Tile_HLXA");
    EXPECT_TRUE(At("BluePrintMain/BuyButton/PriceChip/GoldIcon")->ActiveSelf());
    Tap("BluePrintMain/BuyButton");
    EXPECT_TRUE(context.errorPopUp->ActiveSelf());
    // HasKey is stricter than a count of zero: a refused purchase must not even create the entry.
    EXPECT_FALSE(ProfileStore::HasKey(keys::CarKey("HLXA", keys::kBluePrints)));
}

TEST_F(CarScreensTest, AnUpgradeIsBoughtOnItsPopUpAndTheNoticesCoverIt) {
    ProfileStore::SetInt(keys::kToken, 1);
    panels.garageMain->SetActive(true);  // the entries store the stock values
    panels.garageMain->SetActive(false);
    panels.upgradesMain->SetActive(true);
    EXPECT_EQ(At("UpgradesMain/CarCard/NameLabel")->GetComponent<Label>()->text, "Zephra ZR3");
    // Asserted before the test indexes the pop-ups at 0 and 5.
    ASSERT_EQ(panels.upgradePopUps.size(), 6u);
    ASSERT_EQ(panels.upgradeTiles.size(), 6u);
    panels.upgradePopUps[0]->SetActive(true);
    Run(0.1f);
    Tap("UpgradesMain/EnginePopUp/Card/BuyButton");
    EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 0);
    EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("ZR3", keys::kEngineLvl)), 1);
    EXPECT_TRUE(At("UpgradesMain/PurchasePopUp")->ActiveSelf());
    // Short of tokens the error comes up over the pop-up, which stays open beneath it.
    panels.upgradePopUps[0]->SetActive(true);
    Tap("UpgradesMain/EnginePopUp/Card/BuyButton");
    GameObject* error = At("UpgradesMain/ErrorPopUp");
    EXPECT_TRUE(error->ActiveSelf());
    // Compared with the last pop-up of the six, since a higher sibling index is what puts the
    // notice on top.
    EXPECT_GT(error->transform()->GetSiblingIndex(), panels.upgradePopUps[5]->transform()->GetSiblingIndex());
    // The pop-up's close button steps back as the Back button does.
    error->SetActive(false);
    Tap("UpgradesMain/EnginePopUp/Card/CloseButton");
    // The probe counts its OnClick calls, so 1 also shows that no earlier tap in this test reached
    // the Back button.
    EXPECT_EQ(backButton->backs, 1);
}

}  // namespace
}  // namespace sl::test
