/*
 * Drives one roster entry of the garage through what it shows and what a click on it does. The
 * profile store holds the car's lock state, build state, blueprint count and stats, and the entry
 * reads them each time it is switched on. So a test makes an entry, writes keys, shows it, and may
 * then click and look at which panels, labels and keys changed. Two tables cover the display
 * states and the click outcomes, and the later tests look closer at single outcomes. The entry,
 * its list and the car manager are fixture members that each new entry replaces.
 */
#include "garage/car_locked.h"

#include "core/profile_keys.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "garage/select_car.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "garage_fixture.h"

namespace sl::test {
namespace {

// No two of these tints are equal, so a check fails if the entry uses the wrong colour field.
const Color kLocked{0.2f, 0.2f, 0.2f, 1}, kLabel{0.5f, 0.5f, 0.5f, 1}, kFound{0, 0, 1, 1}, kNotFound{1, 0, 0, 1},
    kBuilt{0, 1, 0, 1}, kStar{1, 1, 0, 1}, kStarStock{0.3f, 0.3f, 0.3f, 1}, kWhite{1, 1, 1, 1};

// One roster entry with everything it shows and the panels a click reaches, as the garage authors it.
class CarLockedTest : public GarageTest {
protected:
    // Builds the entry switched off, so its fields are all filled before it first reads the store.
    // It also points the fixture's members at the new objects, so the helpers below act on the
    // latest entry, and a test may call it several times in a loop.
    CarLocked* MakeEntry(const std::string& carName, int index, int total, bool selection = false) {
        list = GameObject::Create("GarageMain");
        GameObject* obj = Hidden("Entry_" + carName, list);
        e = obj->AddComponent<CarLocked>();
        e->CarName = carName;
        e->CarIndex = index;
        e->TotalBluePrints = total;
        e->isSelection = selection;
        e->BluePrintsLabel = GameObject::Create("BluePrints", obj)->AddComponent<Label>();
        e->CarIcon = GameObject::Create("Icon", obj)->AddComponent<Sprite>();
        e->CarLabel = GameObject::Create("Caption", obj)->AddComponent<Label>();
        e->ButtonBase = obj->AddComponent<Sprite>();
        e->LockedColor = kLocked;
        e->LabelColor = kLabel;
        e->FoundColor = kFound;
        e->NotFoundColor = kNotFound;
        e->BuiltColor = kBuilt;
        e->StarColor = kStar;
        // The icons and panels made with Hidden() start off, so finding one on later means the
        // entry switched it on.
        e->SearchButton = Hidden("Search", obj);
        e->BuildIcon = Hidden("Build", obj);
        e->PR_Base = Hidden("PRBase", obj);
        e->CarPR_Label = GameObject::Create("PR", e->PR_Base.Get())->AddComponent<Label>();
        e->TestDriveIcon = Hidden("TestDriveIcon", obj);
        for (int k = 0; k < 5; ++k) {
            GameObject* star = Hidden("Star" + std::to_string(k), obj);
            star->AddComponent<Sprite>()->color = kStarStock;
            e->CarStarsSprites.push_back(star);
        }
        // The authored stock stats. A built car with nothing stored yet writes these to the
        // profile, and stored values replace them afterwards.
        e->CarPR = 180;
        e->CarTopSpeed = 182;
        e->CarAccel = 41;
        e->CarNitro = 30;
        e->CarStars = 1;
        e->ButtonEffect = Hidden("ButtonEffect");
        AddClip(e->ButtonEffect.Get(), "ButtonEffect", 0.6f);
        // Both fields name the same object, so closing either one switches off the list that the
        // click tests check.
        e->CarsMain = list;
        e->GarageMain = list;
        e->CustomizationMain = Hidden("CustomizationMain");
        e->StoryMain = Hidden("StoryMain");
        e->NewCarEffect = Hidden("NewCarEffect");
        e->CarTestDrive = Hidden("CarTestDrive");
        e->SeasonPopUp = Hidden("SeasonPopUp");
        e->backButton = back;
        GameObject* holder = GameObject::Create("CarManager");
        manager = holder->AddComponent<CarManager>();
        // Cars, their names and the display names on the story tile are parallel lists, so index 1
        // is VLT4 and "Voltaro V4 Sprint" in all of them.
        for (int k = 0; k < 3; ++k) manager->Cars.push_back(Hidden("Car" + std::to_string(k)));
        manager->CarNames = {"ZR3", "VLT4", "HLXA"};
        e->carManager = manager;
        GameObject* tile = Hidden("CarTile", e->StoryMain.Get());
        // The tile itself is on but its parent menu is off. It therefore becomes active only when
        // the story menu opens, which is when it reads the chosen car back.
        tile->SetActive(true);
        selectCar = tile->AddComponent<SelectCar>();
        selectCar->DisplayName = {"Zephra ZR3", "Voltaro V4 Sprint", "Helix Apex"};
        selectCar->CarName = manager->CarNames;
        selectCar->NameLabel = GameObject::Create("Name", tile)->AddComponent<Label>();
        selectCar->PRLabel = GameObject::Create("Rating", tile)->AddComponent<Label>();
        e->SelectButton = selectCar;
        AddClip(camera, "CamToCar", 1.0f);
        return e;
    }

    // Switching off first makes the entry read the store again even if it was already on. Keys
    // written after this call are not seen until the next one.
    void Show() {
        e->gameObject()->SetActive(false);
        e->gameObject()->SetActive(true);
    }
    // Runs the click handler as a sequence and advances the frames, because part of its effect
    // comes after the press effect.
    void Click() {
        e->StartSequence(e->OnClick());
        Run(0.2f);  // past the press effect (0.1 s)
    }
    bool On(const Ref<GameObject>& o) const { return o->ActiveSelf(); }
    // Without a suffix this is the car's own key, which holds "Locked" or "Unlocked". With one it
    // is a property of that car, such as its blueprint count.
    std::string Key(std::string_view suffix = {}) const {
        return suffix.empty() ? keys::CarKey(e->CarName) : keys::CarKey(e->CarName, suffix);
    }

    GameObject* list = nullptr;
    CarLocked* e = nullptr;
    CarManager* manager = nullptr;
    SelectCar* selectCar = nullptr;
};

// What an entry shows for each stored state of its car, in the garage list and in the selection list.
TEST_F(CarLockedTest, EachRosterStateShowsItsTintsLabelsAndIcons) {
    // Absent means that no key is stored, as for a car never seen before. Showing the entry must
    // then write "Locked".
    enum Lock { Absent, Locked, Unlocked };
    struct Case {
        const char* what;
        Lock lock;
        bool builtKey;
        int found;
        bool selection;
        bool locked, buildable, built;
        Color base;
        const char* label;
        bool labelShown, search, build, prBase, testDrive, starsShown;
    };
    const Color none{1, 1, 1, 1};  // the authored sprite colour, untouched
    // The total is 6 in every row. A count of 2 gives the found tint, 0 the not-found tint, and 6
    // makes the car buildable and swaps the search button for the build icon. A count of 9 is not
    // equal to the total, so the row expects the not-found tint and no build icon. The selection
    // list differs from the garage list by hiding the test drive icon.
    const Case cases[] = {
        {"first sight", Absent, false, 0, false, true, false, false, kNotFound, "BluePrints 0/6", true, true, false,
         false, true, false},
        {"searching, some found", Locked, false, 2, false, true, false, false, kFound, "BluePrints 2/6", true, true,
         false, false, true, false},
        {"searching, none found", Locked, false, 0, false, true, false, false, kNotFound, "BluePrints 0/6", true, true,
         false, false, true, false},
        {"more than the total", Locked, false, 9, false, true, false, false, kNotFound, "BluePrints 9/6", true, true,
         false, false, true, false},
        {"buildable", Locked, false, 6, false, true, true, false, kFound, "BluePrints 6/6", true, false, true, false,
         true, false},
        {"buildable, selection list", Locked, false, 6, true, true, true, false, kFound, "BluePrints 6/6", true, false,
         true, false, false, false},
        {"built", Unlocked, true, 6, false, false, false, true, kBuilt, "", false, false, false, true, false, true},
        {"unlocked, not built", Unlocked, false, 6, false, false, false, false, none, "", true, false, false, false,
         false, false},
    };
    for (const Case& c : cases) {
        // A fresh store for each row, or the keys of the row before would decide this one.
        ProfileStore::UseInMemory();
        MakeEntry("VLT4", 1, 6, c.selection);
        // Unlocked rows start with the icon on and expect it off. Locked rows start with it off,
        // so the entry itself has to bring it up where it is expected.
        e->TestDriveIcon->SetActive(!c.selection && c.lock == Unlocked);  // on before, to see it go off
        if (c.lock == Locked) ProfileStore::SetString(Key(), "Locked");
        if (c.lock == Unlocked) ProfileStore::SetString(Key(), "Unlocked");
        if (c.builtKey) ProfileStore::SetString(Key(keys::kBuild), "Built");
        ProfileStore::SetInt(Key(keys::kBluePrints), c.found);
        Show();
        SCOPED_TRACE(c.what);
        // The entry copies its authored total into the profile whenever it is shown, whatever the
        // car's state.
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kTotalBluePrints)), 6);
        EXPECT_EQ(ProfileStore::GetString(Key()), c.lock == Unlocked ? "Unlocked" : "Locked");
        EXPECT_EQ(e->locked, c.locked);
        EXPECT_EQ(e->buildable, c.buildable);
        EXPECT_EQ(e->built, c.built);
        EXPECT_EQ(e->ButtonBase->color, c.base);
        EXPECT_EQ(e->BluePrintsLabel->text, c.label);
        EXPECT_EQ(e->BluePrintsLabel->gameObject()->ActiveSelf(), c.labelShown);
        EXPECT_EQ(On(e->SearchButton), c.search);
        EXPECT_EQ(On(e->BuildIcon), c.build);
        EXPECT_EQ(On(e->PR_Base), c.prBase);
        EXPECT_EQ(On(e->TestDriveIcon), c.testDrive);
        // The first star stands for the whole row here; the stats test below checks all five.
        EXPECT_EQ(On(e->CarStarsSprites[0]), c.starsShown);
        EXPECT_EQ(e->CarIcon->color, c.locked ? kLocked : kWhite);
        EXPECT_EQ(e->CarLabel->color, c.locked ? kLabel : kWhite);
    }
}

TEST_F(CarLockedTest, ABuiltCarStoresItsStockStatsOnceAndThenShowsTheStoredOnes) {
    MakeEntry("ZR3", 0, 3);
    ProfileStore::SetString(Key(), "Unlocked");
    ProfileStore::SetString(Key(keys::kBuild), "Built");
    Show();
    // Nothing but the lock and build keys was stored, so showing the entry must fill in all five
    // stats from its authored fields.
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kCarPR)), 180);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kTopSpeed)), 182);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kAccel)), 41);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kNitro)), 30);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kCarStars)), 1);
    EXPECT_EQ(e->CarPR_Label->text, "180");

    // Upgraded since: the stored values win over the authored ones.
    ProfileStore::SetInt(Key(keys::kCarPR), 231);
    ProfileStore::SetInt(Key(keys::kTopSpeed), 215);
    ProfileStore::SetInt(Key(keys::kCarStars), 3);
    Show();
    EXPECT_EQ(e->CarPR, 231);
    EXPECT_EQ(e->CarTopSpeed, 215);
    EXPECT_EQ(e->CarPR_Label->text, "231");
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(On(e->CarStarsSprites[k]));
        // Three stars tint indexes 0, 1 and 2, and the sprites at 3 and 4 keep their authored
        // colour.
        EXPECT_EQ(e->CarStarsSprites[k]->GetComponent<Sprite>()->color, k < 3 ? kStar : kStarStock) << k;
    }
}

TEST_F(CarLockedTest, ABuiltCarWithNoStarsKeepsEveryStarInItsAuthoredTint) {
    MakeEntry("ZR3", 0, 3);
    ProfileStore::SetString(Key(), "Unlocked");
    ProfileStore::SetString(Key(keys::kBuild), "Built");
    // A stored 0 counts as a value. If it were taken for a missing one, the authored count of 1
    // would apply and the first star would change colour.
    ProfileStore::SetInt(Key(keys::kCarStars), 0);
    Show();
    for (const Ref<GameObject>& star : e->CarStarsSprites) {
        EXPECT_TRUE(On(star));
        EXPECT_EQ(star->GetComponent<Sprite>()->color, kStarStock);
    }
}

// What a click does, one row per case of the entry's state, list and the first run.
TEST_F(CarLockedTest, AClickOpensBuildsChoosesOffersATestDriveOrDoesNothing) {
    // The order matters: the outcome is used as an index into the table of back button states at
    // the end of the loop.
    enum Outcome { Build, Choose, Open, TestDrive, Season, Nothing };
    enum State { Searching, Buildable, Built, UnlockedOnly };
    struct Case {
        const char* what;
        State state;
        bool selection, signature, firstRunDone;
        Outcome outcome;
    };
    // Read the rows by what decides them. During the first run a buildable car can still be built,
    // but searching and prize cars do nothing. Afterwards a car that is not built offers a test
    // drive, though only in the garage list. The prize car opens the season pop-up in both lists,
    // so it is decided ahead of the selection rule.
    const Case cases[] = {
        {"buildable in the garage list", Buildable, false, false, false, Build},
        {"buildable in the selection list", Buildable, true, false, true, Nothing},
        {"built in the selection list", Built, true, false, true, Choose},
        {"built in the garage list", Built, false, false, true, Open},
        {"searching after the first run", Searching, false, false, true, TestDrive},
        {"searching during the first run", Searching, false, false, false, Nothing},
        {"unlocked, not built", UnlockedOnly, false, false, true, TestDrive},
        {"the season's prize car", Searching, false, true, true, Season},
        {"the prize car during the first run", Searching, false, true, false, Nothing},
        {"searching in the selection list", Searching, true, false, true, Nothing},
        {"the prize car in the selection list", Searching, true, true, true, Season},
    };
    for (const Case& c : cases) {
        ProfileStore::UseInMemory();
        MakeEntry("VLT4", 1, 6, c.selection);
        e->SignatureCar = c.signature;
        // The first run counts as unfinished as long as this key is missing.
        if (c.firstRunDone) ProfileStore::SetString(keys::kFirstRun, "Done");
        ProfileStore::SetString(Key(), c.state == Built || c.state == UnlockedOnly ? "Unlocked" : "Locked");
        if (c.state == Built) ProfileStore::SetString(Key(keys::kBuild), "Built");
        // Searching gets 2 of 6 blueprints and the other states get all 6, so the buildable rows
        // differ from the unlocked ones only by the lock key.
        ProfileStore::SetInt(Key(keys::kBluePrints), c.state == Searching ? 2 : 6);
        ProfileStore::SetInt(Key(keys::kCarPR), 260);
        list->SetActive(true);
        Show();
        // A known starting value. Test drive, season pop-up and no action must leave it as it is.
        backButton->state = 2;
        Click();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(On(e->NewCarEffect), c.outcome == Build);
        // The key must be there if it was stored before the click or if the click built the car,
        // and in no other row.
        EXPECT_EQ(ProfileStore::GetString(Key(keys::kBuild)) == "Built", c.state == Built || c.outcome == Build);
        EXPECT_EQ(On(e->StoryMain), c.outcome == Choose);
        EXPECT_EQ(ProfileStore::HasKey(keys::kSelectedIndex), c.outcome == Choose);
        EXPECT_EQ(On(e->CustomizationMain), c.outcome == Open);
        EXPECT_EQ(On(e->CarTestDrive), c.outcome == TestDrive);
        EXPECT_EQ(On(e->SeasonPopUp), c.outcome == Season);
        // The press effect belongs to the three outcomes that leave the list, and the same three
        // close the list in the next check.
        EXPECT_EQ(On(e->ButtonEffect), c.outcome == Build || c.outcome == Choose || c.outcome == Open);
        EXPECT_EQ(list->ActiveSelf(), c.outcome != Build && c.outcome != Choose && c.outcome != Open);
        // Indexed by Outcome, in the order Build, Choose, Open, TestDrive, Season, Nothing.
        const int states[] = {
            menu_link::kAtCustomizationMain, menu_link::kAtStory, menu_link::kAtCustomizationMain, 2, 2, 2};
        EXPECT_EQ(backButton->state, states[c.outcome]);
    }
}

TEST_F(CarLockedTest, ChoosingACarForRacingStoresItAndShowsItOnTheStoryTile) {
    MakeEntry("VLT4", 1, 6, true);
    ProfileStore::SetString(Key(), "Unlocked");
    ProfileStore::SetString(Key(keys::kBuild), "Built");
    ProfileStore::SetInt(Key(keys::kCarPR), 262);
    Show();
    // Switched off first, so that finding it on proves that the choice made the tile clickable
    // again.
    selectCar->isClickable = false;
    Click();
    EXPECT_EQ(ProfileStore::GetInt(keys::kSelectedIndex), 1);
    EXPECT_TRUE(selectCar->isClickable);
    // The stored index is 1, so the tile takes the second display name and the rating kept for
    // that car, 262.
    EXPECT_EQ(selectCar->NameLabel->text, "Voltaro V4 Sprint");
    EXPECT_EQ(selectCar->PRLabel->text, "262");
    EXPECT_EQ(selectCar->SelectedIndex, 1) << "read back as the story menu opens";
}

TEST_F(CarLockedTest, OpeningABuiltCarShowsItsModelAndFliesTheCameraToIt) {
    MakeEntry("HLXA", 2, 30);
    ProfileStore::SetString(Key(), "Unlocked");
    ProfileStore::SetString(Key(keys::kBuild), "Built");
    // Another car is on beforehand, to show that opening the new one hides it.
    manager->Cars[0]->SetActive(true);
    Show();
    Click();
    EXPECT_EQ(manager->CarIndex, 2);
    EXPECT_FALSE(manager->Cars[0]->ActiveSelf());
    EXPECT_TRUE(manager->Cars[2]->ActiveSelf());
    EXPECT_TRUE(cameraAnim->IsPlaying("CamToCar"));
    // Compares the whole list, so a second message to the camera would fail too.
    EXPECT_EQ(cameraProbe->messages, std::vector<std::string>{"EnableCam"});
}

TEST_F(CarLockedTest, BuildingUnlocksTheCarAndEndsTheFirstRunOnlyForTheStarterCar) {
    for (const char* car : {"ZR3", "VLT4"}) {
        ProfileStore::UseInMemory();
        // Both cars get index 1, so the different result for the first run can come only from the
        // car's name.
        MakeEntry(car, 1, 3);
        ProfileStore::SetInt(Key(keys::kBluePrints), 3);
        // Blocked beforehand, so the check further down proves that building gives the back button
        // back.
        backButton->Clickable = false;
        list->SetActive(true);
        Show();
        // Three of three blueprints. Without a buildable car the click would take another path and
        // the checks below would mean little.
        ASSERT_TRUE(e->buildable);
        Click();
        SCOPED_TRACE(car);
        EXPECT_EQ(ProfileStore::GetString(Key()), "Unlocked");
        EXPECT_EQ(ProfileStore::GetString(Key(keys::kBuild)), "Built");
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 3) << "building costs no blueprints";
        EXPECT_EQ(ProfileStore::GetString(keys::kFirstRun), std::string(car) == "ZR3" ? "Done" : "");
        // The string read alone would not tell a missing key from an empty value, so the other car
        // is also checked for having no key.
        EXPECT_EQ(ProfileStore::HasKey(keys::kFirstRun), std::string(car) == "ZR3");
        EXPECT_TRUE(e->built);
        EXPECT_FALSE(e->locked);
        EXPECT_FALSE(e->buildable);
        EXPECT_FALSE(On(e->BuildIcon));
        EXPECT_EQ(e->CarIcon->color, kWhite);
        EXPECT_EQ(manager->CarIndex, 1);
        EXPECT_TRUE(backButton->Clickable);
        EXPECT_EQ(backButton->state, menu_link::kAtCustomizationMain);
        // Shown again, the entry is a built car with its stock rating stored.
        list->SetActive(true);
        // The click closed the list, which is why it was switched on again before the entry is
        // shown a second time.
        Show();
        EXPECT_TRUE(On(e->PR_Base));
        // Here the rating comes from the authored 180, as no stats were stored before the car was
        // built.
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kCarPR)), 180);
    }
}

TEST_F(CarLockedTest, ATestDriveIsHandedTheCarIndex) {
    MakeEntry("VLT4", 1, 6);
    // The probe sits on the panel before the click, so it can record the index handed over when
    // the panel opens.
    auto* drive = e->CarTestDrive->AddComponent<TestDriveProbe>();
    // A car still being searched for offers a test drive only once the first run is done.
    ProfileStore::SetString(keys::kFirstRun, "Done");
    Show();
    Click();
    EXPECT_TRUE(On(e->CarTestDrive));
    EXPECT_EQ(drive->carIndex, 1);
}

}  // namespace
}  // namespace sl::test
