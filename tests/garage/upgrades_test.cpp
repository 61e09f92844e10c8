/*
 * Drives the garage's upgrade flow on a hand-built object tree, from the profile store to the
 * labels a player reads. Activating the screen loads the car's stored values, or its stock ones
 * when nothing is stored; activating a pop-up prepares an offer; buying it changes the store, the
 * wallet, the screen and the story tile together. That order matters: a test that writes to the
 * store directly has to reopen the screen before it looks at the labels, and an offer can only be
 * read once its pop-up is open. Tests that loop over several cases reuse one object tree, so they
 * reset the store and any leftover component state on each pass.
 */
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "garage/car_locked.h"
#include "garage/car_manager.h"
#include "garage/get_upgrade_data.h"
#include "garage/menu_link.h"
#include "garage/select_car.h"
#include "garage/upgrades_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "garage_fixture.h"

#include <array>

namespace sl::test {
namespace {

const Color kEarned{1, 0.8f, 0, 1}, kStock{1, 1, 1, 0.2f};

// The upgrade screen on the starter car (stock rating 180, speed 182, accel 41, nitro 30, one star),
// its six purchase pop-ups, the story menu's car tile and the wallet.
class UpgradesTest : public GarageTest {
protected:
    UpgradesTest() {
        GameObject* walletObj = GameObject::Create("CreditManager");
        wallet = walletObj->AddComponent<CreditManager>();
        wallet->TokenLabel = GameObject::Create("Tokens", walletObj)->AddComponent<Label>();
        manager = GameObject::Create("CarManager")->AddComponent<CarManager>();
        manager->Cars = {GameObject::Create("Car_ZR3")};
        manager->CarNames = {"ZR3"};
        entry = Hidden("Entry_ZR3")->AddComponent<CarLocked>();
        entry->CarName = "ZR3";
        entry->CarPR = 180;
        entry->CarTopSpeed = 182;
        entry->CarAccel = 41;
        entry->CarNitro = 30;
        entry->CarStars = 1;
        BuildScreen();
        GameObject* tileObj = GameObject::Create("CarTile");
        tile = tileObj->AddComponent<SelectCar>();
        tile->CarName = {"ZR3"};
        tile->PRLabel = GameObject::Create("PR", tileObj)->AddComponent<Label>();
        for (UpgradeLine line : kUpgradeLines) BuildPopUp(line);
    }

    // Gives the screen its own labels, marks and covers so that a test can read back each one. The
    // two per-line star counts set here, 2 for the engine and 1 for the turbo, are the authored
    // values the first test expects to find stored; the nitro count is left unset and is expected
    // as 0.
    void BuildScreen() {
        screenObj = Hidden("UpgradesMain");
        up = screenObj->AddComponent<UpgradesManager>();
        up->carManager = manager;
        up->GarageCars = {entry};
        up->backButton = back;
        up->StarColor = kEarned;
        up->StockColor = kStock;
        up->Eng_Stars = 2;
        up->Turbo_Stars = 1;
        auto label = [&](const char* name) { return GameObject::Create(name, screenObj)->AddComponent<Label>(); };
        up->NameLabel = label("Name");
        up->PRLabel = label("PR");
        up->SpeedLabel = label("Speed");
        up->AccelLabel = label("Accel");
        up->NitroLabel = label("Nitro");
        // Makes `count` sprites numbered from zero, so "Star" with 5 gives Star0 to Star4. The
        // vector order is what ties a mark to its level or star: index 0 is the first one earned.
        auto sprites = [&](const std::string& name, int count) {
            std::vector<Ref<Sprite>> list;
            for (int k = 0; k < count; ++k)
                list.push_back(GameObject::Create(name + std::to_string(k), screenObj)->AddComponent<Sprite>());
            return list;
        };
        up->Stars = sprites("Star", 5);
        up->EngineStars = sprites("EngineMark", 2);
        up->TurboStars = sprites("TurboMark", 2);
        up->GearBoxStars = sprites("GearMark", 2);
        up->WheelsStars = sprites("WheelMark", 2);
        up->ECUStars = sprites("EcuMark", 2);
        up->NitroStars = sprites("NitroMark", 2);
        up->EngineMaxed = Hidden("EngineMaxed", screenObj);
        up->TurboMaxed = Hidden("TurboMaxed", screenObj);
        up->GearBoxMaxed = Hidden("GearBoxMaxed", screenObj);
        up->WheelMaxed = Hidden("WheelMaxed", screenObj);
        up->ECUMaxed = Hidden("ECUMaxed", screenObj);
        up->NitroMaxed = Hidden("NitroMaxed", screenObj);
        up->Tiles = GameObject::Create("UpgradesTiles", screenObj);
        up->PurchasePopUp = Hidden("PurchasePopUp", screenObj);
        up->PurchaseContinue = OkButton("OkButton", up->PurchasePopUp.Get());
        errorPopUp = Hidden("ErrorPopUp", screenObj);
        errorOk = OkButton("OkButton", errorPopUp);
    }

    // Builds the pop-up for one line by setting the flag that matches it and clearing the other
    // five; for Turbo, only isTurbo is true. The pop-ups share one upgrade screen, one error
    // pop-up and one story tile, so what a purchase does to those is visible whichever line was
    // bought.
    void BuildPopUp(UpgradeLine line) {
        GameObject* obj = Hidden("PopUp" + std::to_string(static_cast<int>(line)), screenObj);
        GetUpgradeData* p = obj->AddComponent<GetUpgradeData>();
        p->upgradesManager = up;
        p->isEngine = line == UpgradeLine::Engine;
        p->isTurbo = line == UpgradeLine::Turbo;
        p->isGearBox = line == UpgradeLine::Gearbox;
        p->isWheel = line == UpgradeLine::Wheel;
        p->isECU = line == UpgradeLine::ECU;
        p->isNitro = line == UpgradeLine::Nitro;
        // The list holds the addresses of the label fields, so each field gets its own new object.
        // The objects share the name "Label" and can only be told apart through the fields.
        for (auto* l :
             {&p->SpeedLabel, &p->AccelLabel, &p->NitroLabel, &p->AddLabel, &p->TokenLabel, &p->PurcahseToken})
            *l = GameObject::Create("Label", obj)->AddComponent<Label>();
        p->ErrorPopUp = errorPopUp;
        p->ErrorContinue = errorOk;
        p->selectCar = tile;
        // The enum value is the array index, so the values have to stay within 0 to 5 or this
        // writes past the end.
        popUps[static_cast<size_t>(line)] = p;
    }

    // Switches the screen off first so that switching it on is a real activation even when it is
    // already open. Without that step a second call would leave the old values on the labels.
    void OpenScreen() {
        screenObj->SetActive(false);
        screenObj->SetActive(true);
    }
    // Opens a line's pop-up and returns it with its price and gain ready to read. The screen
    // should have been opened first, because the offer builds on the car it loaded.
    GetUpgradeData* Open(UpgradeLine line) {
        GetUpgradeData* p = popUps[static_cast<size_t>(line)];
        p->gameObject()->SetActive(true);
        engine.Frame(kFrame);  // a tap comes a frame later at the soonest
        return p;
    }
    // Opens a line's pop-up and buys its offer; returns the offered gain.
    int Buy(UpgradeLine line) {
        GetUpgradeData* p = Open(line);
        // Taken before buying, since a successful purchase closes the pop-up.
        int gain = p->AddUp;
        p->BuyUpgrade();
        return gain;
    }
    // Builds the profile key of the fixture's one car. The name has to match the CarName given to
    // the entry, or the tests would read keys that the screen does not write.
    static std::string Key(std::string_view suffix) { return keys::CarKey("ZR3", suffix); }

    CreditManager* wallet = nullptr;
    CarManager* manager = nullptr;
    CarLocked* entry = nullptr;
    GameObject* screenObj = nullptr;
    UpgradesManager* up = nullptr;
    GameObject *errorPopUp = nullptr, *errorOk = nullptr;
    SelectCar* tile = nullptr;
    std::array<GetUpgradeData*, 6> popUps{};
};

TEST_F(UpgradesTest, TheScreenShowsTheStoredCarOrItsStockValues) {
    OpenScreen();
    EXPECT_EQ(up->CarName, "ZR3");
    EXPECT_EQ(up->NameLabel->text, "Zephra ZR3");
    EXPECT_EQ(up->PRLabel->text, "180");
    EXPECT_EQ(up->SpeedLabel->text, "182");
    EXPECT_EQ(up->AccelLabel->text, "41");
    EXPECT_EQ(up->NitroLabel->text, "30");
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kEngineStars)), 2) << "the authored per-line stars are stored";
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kTurboStars)), 1);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kNitroStars)), 0);

    // These writes go past the open screen, which picks them up only when it is reopened below.
    ProfileStore::SetInt(Key(keys::kCarPR), 240);
    ProfileStore::SetInt(Key(keys::kAccel), 77);
    ProfileStore::SetInt(Key(keys::kCarStars), 3);
    ProfileStore::SetInt(Key(keys::kGearLvl), 1);
    ProfileStore::SetInt(Key(keys::kNitroLvl), 2);
    ProfileStore::SetInt(Key(keys::kEngineStars), 5);
    OpenScreen();
    EXPECT_EQ(up->PRLabel->text, "240");
    EXPECT_EQ(up->AccelLabel->text, "77");
    EXPECT_EQ(up->Eng_Stars, 5);
    // Three stored stars light indexes 0, 1 and 2 and leave 3 and 4 in the stock colour.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(up->Stars[k]->color, k < 3 ? kEarned : kStock) << k;
    EXPECT_EQ(up->GearBoxStars[0]->color, kEarned);
    EXPECT_EQ(up->GearBoxStars[1]->color, kStock);
    EXPECT_EQ(up->NitroStars[1]->color, kEarned);
    // The engine has five stored stars but no stored level, and its marks stay unlit: they follow
    // the level, not the per-line star count.
    EXPECT_EQ(up->EngineStars[0]->color, kStock);
    // The cover appears at level 2, the end of a line. The gearbox at level 1 and the engine at
    // level 0 stay uncovered.
    EXPECT_TRUE(up->NitroMaxed->ActiveSelf());
    EXPECT_FALSE(up->GearBoxMaxed->ActiveSelf());
    EXPECT_FALSE(up->EngineMaxed->ActiveSelf());
}

// Each line bought twice on a fresh car: the offers, the stat it raises, the price, the level, the
// star and the rating.
TEST_F(UpgradesTest, EachLineTakesTwoPurchasesOfOneThenThreeTokens) {
    for (UpgradeLine line : kUpgradeLines) {
        // Empties the store so that each line starts without levels, stats or stars from the one
        // before.
        ProfileStore::UseInMemory();
        ProfileStore::SetInt(keys::kToken, 10);
        // The same component serves every pass, and the line before left the car at two stars.
        // Starting again from one is what makes the later expectation of exactly 2 hold.
        up->CarStars = 1;
        OpenScreen();
        const UpgradeLineRow& lineInfo = UpgradeLineInfo(line);
        // Read from the screen because the starting value depends on which stat the line raises;
        // the checks below then work with differences.
        const int statBefore = up->StatValue(lineInfo.stat);
        SCOPED_TRACE(std::string(lineInfo.levelKey));

        GetUpgradeData* p = Open(line);
        EXPECT_EQ(p->UpgradePrice, 1);
        EXPECT_GE(p->AddUp, lineInfo.firstMin);
        EXPECT_LE(p->AddUp, lineInfo.firstMax);
        EXPECT_EQ(p->PurcahseToken->text, "1");
        EXPECT_EQ(p->AddLabel->text, "+ " + std::to_string(p->AddUp));
        // Compares the raw label text, so the bracketed markup has to match as well.
        EXPECT_EQ(p->TokenLabel->text, "YOU HAVE[01841DFF] 10 [-]AVAILABLE TOKENS");
        const Ref<Label>& statLabel = lineInfo.stat == UpgradeStat::TopSpeed ? p->SpeedLabel
                                      : lineInfo.stat == UpgradeStat::Accel  ? p->AccelLabel
                                                                             : p->NitroLabel;
        // The pop-up shows the stat as it is now and keeps the gain in a label of its own, so an
        // offer of 21 on a speed of 182 reads "182" and "+ 21".
        EXPECT_EQ(statLabel->text, std::to_string(statBefore));
        // Saved because the same pop-up object makes a new offer when it is opened again.
        const int first = p->AddUp;
        p->BuyUpgrade();
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 9);
        EXPECT_EQ(ProfileStore::GetInt(Key(lineInfo.levelKey)), 1);
        EXPECT_EQ(ProfileStore::GetInt(Key(StatKey(lineInfo.stat))), statBefore + first);
        EXPECT_TRUE(up->PurchasePopUp->ActiveSelf());
        EXPECT_EQ(BackMenuOf(up->PurchaseContinue.Get()), up->Tiles.Get());
        EXPECT_EQ(backButton->state, menu_link::kAtUpgrades);
        const int ratingAfterOne = ProfileStore::GetInt(Key(keys::kCarPR));
        EXPECT_GE(ratingAfterOne, 180 + lineInfo.ratingMin);
        EXPECT_LE(ratingAfterOne, 180 + lineInfo.ratingMax);
        EXPECT_FALSE(ProfileStore::HasKey(Key(keys::kCarStars))) << "one purchase earns no star";

        // The second offer costs 3, which takes the wallet from 9 to 6, and its gain comes from
        // the later range instead of the first one.
        p = Open(line);
        EXPECT_EQ(p->UpgradePrice, 3);
        EXPECT_GE(p->AddUp, lineInfo.laterMin);
        EXPECT_LE(p->AddUp, lineInfo.laterMax);
        const int second = p->AddUp;
        p->BuyUpgrade();
        EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 6);
        EXPECT_EQ(wallet->TokenLabel->text, "6");
        EXPECT_EQ(ProfileStore::GetInt(Key(lineInfo.levelKey)), 2);
        EXPECT_EQ(up->StatValue(lineInfo.stat), statBefore + first + second);
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kCarStars)), 2);
        EXPECT_EQ(up->Stars[1]->color, kEarned);
        const int rating = ProfileStore::GetInt(Key(keys::kCarPR));
        // Measured from the rating after the first purchase: both purchases use the same rating
        // range, unlike the stat gains.
        EXPECT_GE(rating - ratingAfterOne, lineInfo.ratingMin);
        EXPECT_LE(rating - ratingAfterOne, lineInfo.ratingMax);
        EXPECT_EQ(up->PRLabel->text, std::to_string(rating));
        OpenScreen();
        // Counts the covers instead of naming one. Exactly one proves that the finished line is
        // covered and that covers from earlier passes were taken down again.
        int maxed = 0;
        for (const Ref<GameObject>& cover :
             {up->EngineMaxed, up->TurboMaxed, up->GearBoxMaxed, up->WheelMaxed, up->ECUMaxed, up->NitroMaxed})
            maxed += cover->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(maxed, 1);
    }
}

// With the seed fixed, the offers and the rating gains are fixed too.
TEST_F(UpgradesTest, TheEngineLineWithAFixedSeed) {
    // The expected numbers depend on the order of the random draws after this seed, so an extra
    // draw anywhere on the way changes them. The rating goes from 180 to 188 and then 200, the
    // speed from 182 to 203 and then 240, and the four tokens pay 1 and then 3.
    Random::Seed(11);
    ProfileStore::SetInt(keys::kToken, 4);
    OpenScreen();
    const int first = Buy(UpgradeLine::Engine);
    const int ratingAfterOne = up->CarPR;
    const int second = Buy(UpgradeLine::Engine);
    EXPECT_EQ(first, 21);
    EXPECT_EQ(second, 37);
    EXPECT_EQ(ratingAfterOne, 188);
    EXPECT_EQ(up->CarPR, 200);
    EXPECT_EQ(up->TopSpeed, 182 + first + second);
    EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 0) << "exactly the price left nothing";
}

TEST_F(UpgradesTest, CompletingALineKeepsAFiveStarCarAtFive) {
    ProfileStore::SetInt(keys::kToken, 10);
    ProfileStore::SetInt(Key(keys::kCarStars), 5);
    // With level 1 already stored, a single purchase completes the line, and that is the moment a
    // star is normally added.
    ProfileStore::SetInt(Key(keys::kTurboLvl), 1);
    OpenScreen();
    Buy(UpgradeLine::Turbo);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kCarStars)), 5);
    EXPECT_EQ(up->CarStars, 5);
    EXPECT_TRUE(up->TurboMaxed->ActiveSelf());
}

TEST_F(UpgradesTest, AShortageOfTokensOpensTheErrorPopUpAndStoresNothing) {
    struct Case {
        int tokens, level;
    };
    // Both cases are one token short: none for the first price of 1, and two for the second price
    // of 3.
    for (const Case& c : {Case{0, 0}, Case{2, 1}}) {
        ProfileStore::UseInMemory();
        ProfileStore::SetInt(keys::kToken, c.tokens);
        if (c.level) ProfileStore::SetInt(Key(keys::kGearLvl), c.level);
        // The first case leaves the shared error pop-up open, which would let the second case pass
        // without opening it.
        errorPopUp->SetActive(false);
        OpenScreen();
        GetUpgradeData* p = Open(UpgradeLine::Gearbox);
        p->BuyUpgrade();
        EXPECT_TRUE(errorPopUp->ActiveSelf());
        EXPECT_EQ(BackMenuOf(errorOk), p->gameObject());
        EXPECT_TRUE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(ProfileStore::GetInt(keys::kToken), c.tokens);
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kGearLvl)), c.level);
        // HasKey is used because a missing key and a stored zero could read alike; the refusal
        // must not write either key at all.
        EXPECT_FALSE(ProfileStore::HasKey(Key(keys::kAccel)));
        EXPECT_FALSE(ProfileStore::HasKey(Key(keys::kCarPR)));
        EXPECT_FALSE(up->PurchasePopUp->ActiveSelf());
    }
}

TEST_F(UpgradesTest, TheStoryTileShowsTheNewRatingRightAfterAPurchase) {
    ProfileStore::SetInt(keys::kToken, 1);
    ProfileStore::SetInt(Key(keys::kCarPR), 180);
    // The tile has to have this car selected, as index 0 of its names, for its label to show the
    // car's rating.
    tile->SelectedIndex = 0;
    OpenScreen();
    Buy(UpgradeLine::ECU);
    EXPECT_EQ(tile->PRLabel->text, std::to_string(ProfileStore::GetInt(Key(keys::kCarPR))));
    // Guards the comparison above, which would also hold if neither the store nor the tile had
    // moved from 180.
    EXPECT_NE(tile->PRLabel->text, "180");
}

}  // namespace
}  // namespace sl::test
