/*
 * Checks how the chosen car travels between the stored index, the story menu's tile and the
 * customization screen's select button. The tile reads the index when its menu opens and shows
 * that car's name and rating; the select button compares the index with the car on display, and a
 * click writes the new index and refreshes the tile. The manager's CarIndex is a separate value,
 * the car on display, and the tests set it by hand.
 */
#include "core/profile_keys.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "garage/select_car.h"
#include "garage/select_ride.h"
#include "platform/ui/label.h"

#include "garage_fixture.h"

namespace sl::test {
namespace {

// The story menu's car tile and the customization screen's select button, over a car holder of three.
class CarSelectionTest : public GarageTest {
protected:
    CarSelectionTest() {
        manager = GameObject::Create("CarManager")->AddComponent<CarManager>();
        manager->CarNames = {"ZR3", "VLT4", "MRK2"};
        // Three models for three names, in the same order, so CarIndex 1 means the VLT4 in both
        // lists.
        for (int k = 0; k < 3; ++k) manager->Cars.push_back(Hidden("Car" + std::to_string(k)));
        story = Hidden("StoryMain");
        selection = Hidden("CarSelectionMain");
        GameObject* tileObj = GameObject::Create("CarTile", story);
        tile = tileObj->AddComponent<SelectCar>();
        tile->CarName = manager->CarNames;
        // Runs parallel to CarName: index 1 gives the key part "VLT4" and the text "Voltaro V4
        // Sprint".
        tile->DisplayName = {"Zephra ZR3", "Voltaro V4 Sprint", "Marauder Mk2"};
        tile->NameLabel = GameObject::Create("Name", tileObj)->AddComponent<Label>();
        // Placeholder texts, so that a test can tell a label left alone from one that was filled
        // in.
        tile->NameLabel->text = "CHOOSE A CAR";
        tile->PRLabel = GameObject::Create("PR", tileObj)->AddComponent<Label>();
        tile->PRLabel->text = "--";
        tile->StoryMain = story;
        tile->SelectionMain = selection;
        tile->backButton = back;
        tile->ButtonEffect = Hidden("ButtonEffect");
        tile->SelectIcon = GameObject::Create("SelectIcon", tileObj);
        customization = Hidden("CustomizationMain");
        GameObject* rideObj = GameObject::Create("SelectRide", customization);
        ride = rideObj->AddComponent<SelectRide>();
        ride->carManager = manager;
        ride->topDetails = tile;
        ride->SelectedLabel = GameObject::Create("Label", rideObj)->AddComponent<Label>();
        ride->SelectionSprite = Hidden("Mark", rideObj);
        // The ratings differ, so a tile that read the wrong car's entry would show it.
        ProfileStore::SetInt(keys::CarKey("ZR3", keys::kCarPR), 188);
        ProfileStore::SetInt(keys::CarKey("VLT4", keys::kCarPR), 221);
    }
    // Switching off first makes the activation happen even when the screen is already open. The
    // index is set before it, and the nine frames that 0.15 s amounts to let the button settle on
    // its text.
    void OpenCustomization(int carIndex) {
        manager->CarIndex = carIndex;
        customization->SetActive(false);
        customization->SetActive(true);
        Run(0.15f);
    }

    CarManager* manager = nullptr;
    GameObject *story = nullptr, *selection = nullptr, *customization = nullptr;
    SelectCar* tile = nullptr;
    SelectRide* ride = nullptr;
};

TEST_F(CarSelectionTest, WithNoCarChosenTheTileKeepsItsLabelsAndNoCarIsSelected) {
    story->SetActive(true);
    EXPECT_EQ(tile->NameLabel->text, "CHOOSE A CAR");
    EXPECT_EQ(tile->PRLabel->text, "--");
    // Car 0 is the telling one here: an absent choice mistaken for index 0 would mark this very
    // car as selected.
    OpenCustomization(0);
    EXPECT_EQ(ride->SelectedLabel->text, "Select Car");
    EXPECT_FALSE(ride->SelectionSprite->ActiveSelf());
}

TEST_F(CarSelectionTest, TheTileShowsTheChosenCarAndItsStoredRating) {
    ProfileStore::SetInt(keys::kSelectedIndex, 1);
    story->SetActive(true);
    EXPECT_EQ(tile->SelectedIndex, 1);
    EXPECT_EQ(tile->NameLabel->text, "Voltaro V4 Sprint");
    EXPECT_EQ(tile->PRLabel->text, "221");
    ProfileStore::SetInt(keys::CarKey("VLT4", keys::kCarPR), 240);
    // Picks up the new rating while the menu stays open, with no second activation.
    tile->UpgradePR();
    EXPECT_EQ(tile->PRLabel->text, "240");
}

TEST_F(CarSelectionTest, TheTileOpensTheSelectionListOncePerClickableSpell) {
    story->SetActive(true);
    tile->isClickable = true;
    tile->OnClick();
    EXPECT_TRUE(selection->ActiveSelf());
    EXPECT_FALSE(story->ActiveSelf());
    EXPECT_FALSE(tile->SelectIcon->ActiveSelf());
    EXPECT_EQ(backButton->state, menu_link::kAtCarSelection);
    // A second click finds the tile shut.
    selection->SetActive(false);
    // List and state are put back by hand, so that a second click which got through would show.
    backButton->state = 1;
    tile->OnClick();
    EXPECT_FALSE(selection->ActiveSelf());
    EXPECT_EQ(backButton->state, 1);
}

TEST_F(CarSelectionTest, TheSelectButtonChoosesTheCarOnDisplay) {
    // The stored choice differs from the car about to be displayed, so the button has something to
    // change.
    ProfileStore::SetInt(keys::kSelectedIndex, 0);
    OpenCustomization(1);
    EXPECT_EQ(ride->SelectedLabel->text, "Select Car");
    ride->OnClick();
    EXPECT_EQ(ProfileStore::GetInt(keys::kSelectedIndex), 1);
    EXPECT_EQ(ride->SelectedLabel->text, "Selected");
    EXPECT_TRUE(ride->SelectionSprite->ActiveSelf());
    // The story menu was never opened in this test, so these texts come from the click, which
    // reaches the tile through `topDetails`.
    EXPECT_EQ(tile->NameLabel->text, "Voltaro V4 Sprint");
    EXPECT_EQ(tile->PRLabel->text, "221");
    // Back on the first car, the button offers it again; on the chosen one it reads "Selected".
    OpenCustomization(0);
    EXPECT_EQ(ride->SelectedLabel->text, "Select Car");
    OpenCustomization(1);
    EXPECT_EQ(ride->SelectedLabel->text, "Selected");
}

TEST_F(CarSelectionTest, ShowCarShowsTheCurrentModelAloneAndHideCarHidesThemAll) {
    // A model left on by hand gives ShowCar something to hide.
    manager->Cars[0]->SetActive(true);
    manager->CarIndex = 2;
    manager->ShowCar();
    EXPECT_FALSE(manager->Cars[0]->ActiveSelf());
    EXPECT_TRUE(manager->Cars[2]->ActiveSelf());
    manager->CarIndex = 7;  // no such model: nothing shown
    manager->ShowCar();
    for (const Ref<GameObject>& car : manager->Cars) EXPECT_FALSE(car->ActiveSelf());
    // One model is shown first, or HideCar would have nothing to do and the loop would prove
    // little.
    manager->CarIndex = 1;
    manager->ShowCar();
    manager->HideCar();
    for (const Ref<GameObject>& car : manager->Cars) EXPECT_FALSE(car->ActiveSelf());
}

}  // namespace
}  // namespace sl::test
