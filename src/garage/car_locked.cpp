/*
 * Runs one car's tile in the garage, from locked through buildable to built. OnEnable loads the
 * lock and build states from the profile and dresses the tile through ShowBuilt or ShowLocked,
 * which set flags that OnClick later branches on. A tap on a buildable tile builds the car, a tap
 * on a built one chooses or opens it depending on isSelection, and other taps can lead to a test
 * drive or the season popup. The profile carries the state between visits, while the car manager
 * and back button are told which car and which menu come next.
 */
#include "garage/car_locked.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "garage/select_car.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <algorithm>

namespace sl {
namespace {

void Tint(const Ref<Sprite>& sprite, Color color) {
    if (sprite) sprite->color = color;
}

void Tint(const Ref<Label>& label, Color color) {
    if (label) label->color = color;
}

void Show(const Ref<Label>& label, bool shown) {
    if (label) label->gameObject()->SetActive(shown);
}

}  // namespace

void CarLocked::OnEnable() {
    // The tile's total is written at each enable and replaces a stored one; BuyBluePrints prefers
    // the stored total to its own.
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kTotalBluePrints), TotalBluePrints);
    const std::string lockKey = keys::CarKey(CarName);
    // A car's first showing registers it as locked. BuyBluePrints looks for this key and draws no
    // count until it exists.
    if (!ProfileStore::HasKey(lockKey)) ProfileStore::SetString(lockKey, keys::kLocked);
    const std::string lock = ProfileStore::GetString(lockKey);
    if (lock == keys::kLocked) {
        locked = true;
    } else if (lock == keys::kUnlocked) {
        if (!isSelection) fx::SetActive(TestDriveIcon, false);
        locked = false;
        // Unlocked alone is not enough: without the build mark neither ShowBuilt nor ShowLocked
        // runs, and the tile keeps the look it has.
        if (ProfileStore::GetString(keys::CarKey(CarName, keys::kBuild)) == keys::kBuilt) ShowBuilt();
    }
    if (locked) ShowLocked();
}

void CarLocked::ShowBuilt() {
    built = true;
    buildable = false;
    Show(BluePrintsLabel, false);
    Tint(ButtonBase, BuiltColor);
    fx::SetActive(PR_Base, true);
    LoadStat("CarPR", CarPR);
    SetLabelText(CarPR_Label, std::to_string(CarPR));
    LoadStat("TopSpeed", CarTopSpeed);
    LoadStat("Accel", CarAccel);
    LoadStat("Nitro", CarNitro);
    LoadStat("CarStars", CarStars);
    for (const Ref<GameObject>& star : CarStarsSprites) fx::SetActive(star, true);
    TintStars();
}

// A stored value replaces the authored stock one; a car built just now stores its stock values.
void CarLocked::LoadStat(const char* suffix, int& value) {
    // With a stock CarPR of 300 and no key, 300 is stored and kept; if the key later holds 340,
    // the next load shows 340.
    const std::string key = keys::CarKey(CarName, suffix);
    if (ProfileStore::HasKey(key))
        value = ProfileStore::GetInt(key);
    else
        ProfileStore::SetInt(key, value);
}

void CarLocked::TintStars() {
    // Six stars on a tile with five sprites tint five; without the limit the loop would read past
    // the list. Untinted sprites stay visible, since ShowBuilt has switched on the whole row.
    const int earned = std::min(CarStars, static_cast<int>(CarStarsSprites.size()));
    for (int i = 0; i < earned; ++i)
        if (CarStarsSprites[i]) Tint(Ref<Sprite>(CarStarsSprites[i]->GetComponent<Sprite>()), StarColor);
}

void CarLocked::ShowLocked() {
    if (!isSelection) fx::SetActive(TestDriveIcon, true);
    Tint(CarIcon, LockedColor);
    Tint(CarLabel, LabelColor);
    for (const Ref<GameObject>& star : CarStarsSprites) fx::SetActive(star, false);
    Show(BluePrintsLabel, true);
    BluePrintsFound = ProfileStore::GetInt(keys::CarKey(CarName, keys::kBluePrints));
    fx::SetActive(PR_Base, false);
    SetLabelText(BluePrintsLabel,
                 "BluePrints " + std::to_string(BluePrintsFound) + "/" + std::to_string(TotalBluePrints));
    // The count must match the total exactly. With a total of 10, finding 10 offers building, 3
    // gives the found colour and 0 the not-found one.
    if (BluePrintsFound == TotalBluePrints && !built) {
        Tint(ButtonBase, FoundColor);
        fx::SetActive(SearchButton, false);
        fx::SetActive(BuildIcon, true);
        buildable = true;
    } else {
        fx::SetActive(SearchButton, true);
        const bool someFound = BluePrintsFound > 0 && BluePrintsFound < TotalBluePrints;
        Tint(ButtonBase, someFound ? FoundColor : NotFoundColor);
    }
}

// The order of the branches matters: built with isSelection has to come before plain built, which
// would otherwise take both. Until the first run is over, tiles that are neither buildable nor
// built do nothing. The press effect is waited for before the screens change.
Sequence CarLocked::OnClick() {
    const bool firstRunOver = ProfileStore::HasKey(keys::kFirstRun);
    if (locked && buildable && !isSelection) {
        co_await Wait(fx::ShowPressEffect(ButtonEffect));
        BuildCar();
    } else if (built && isSelection) {
        co_await Wait(fx::ShowPressEffect(ButtonEffect));
        ChooseCar();
    } else if (built) {
        co_await Wait(fx::ShowPressEffect(ButtonEffect));
        OpenCar();
    } else if (!isSelection && !SignatureCar && firstRunOver) {
        fx::SetActive(CarTestDrive, true);
        if (CarTestDrive) CarTestDrive->SendMessage("GetCarIndex", CarIndex);
    } else if (SignatureCar && firstRunOver) {
        fx::SetActive(SeasonPopUp, true);
    }
}

// Both the lock key and the build key have to be stored, as OnEnable needs the two together to
// show the car as built. Stats are not touched here; the next OnEnable reaches ShowBuilt, which
// stores the stock values.
void CarLocked::BuildCar() {
    locked = false;
    ProfileStore::SetString(keys::CarKey(CarName), keys::kUnlocked);
    fx::SetActive(NewCarEffect, true);
    Tint(CarIcon, Color{1, 1, 1, 1});
    fx::SetActive(BuildIcon, false);
    buildable = false;
    built = true;
    if (carManager) carManager->CarIndex = CarIndex;
    ProfileStore::SetString(keys::CarKey(CarName, keys::kBuild), keys::kBuilt);
    menu_link::SetClickable(backButton, true);
    menu_link::SetState(backButton, menu_link::kAtCustomizationMain);
    fx::SetActive(CarsMain, false);
    // Building the starter car ends the first run. The blueprints stay counted.
    if (CarName == keys::kStarterCar) ProfileStore::SetString(keys::kFirstRun, keys::kDone);
}

// Stores the choice, then passes the index and CarPR to the select button before the story menu
// appears.
void CarLocked::ChooseCar() {
    ProfileStore::SetInt(keys::kSelectedIndex, CarIndex);
    menu_link::SetState(backButton, menu_link::kAtStory);
    fx::SetActive(GarageMain, false);
    if (SelectButton) {
        SelectButton->isClickable = true;
        SelectButton->GetData(CarIndex, CarPR);
    }
    fx::SetActive(StoryMain, true);
}

void CarLocked::OpenCar() {
    menu_link::PlayCameraClip("CamToCar");
    fx::SetActive(CustomizationMain, true);
    if (carManager) {
        // ShowCar takes no argument, so the index has to be set first.
        carManager->CarIndex = CarIndex;
        carManager->ShowCar();
    }
    menu_link::SetState(backButton, menu_link::kAtCustomizationMain);
    // The message goes by its string, so renaming EnableCam on the receiving side needs the same
    // change here.
    menu_link::SendToCamera("EnableCam");
    fx::SetActive(GarageMain, false);
}

SL_REGISTER(CarLocked)
void CarLocked::Reflect(ClassInfo<CarLocked>& c) {
    using T = CarLocked;
    c.Name("CarLocked")
        .Field("CarName", &T::CarName)
        .Field("CarIndex", &T::CarIndex)
        .Field("TotalBluePrints", &T::TotalBluePrints)
        .Field("BluePrintsFound", &T::BluePrintsFound)
        .Field("BluePrintsLabel", &T::BluePrintsLabel)
        .Field("locked", &T::locked)
        .Field("buildable", &T::buildable)
        .Field("built", &T::built)
        .Field("CarIcon", &T::CarIcon)
        .Field("LockedColor", &T::LockedColor)
        .Field("CarLabel", &T::CarLabel)
        .Field("LabelColor", &T::LabelColor)
        .Field("SearchButton", &T::SearchButton)
        .Field("myPrompt", &T::myPrompt)
        .Field("ButtonBase", &T::ButtonBase)
        .Field("FoundColor", &T::FoundColor)
        .Field("NotFoundColor", &T::NotFoundColor)
        .Field("BuiltColor", &T::BuiltColor)
        .Field("BuildIcon", &T::BuildIcon)
        .Field("CarPR", &T::CarPR)
        .Field("CarTopSpeed", &T::CarTopSpeed)
        .Field("CarAccel", &T::CarAccel)
        .Field("CarNitro", &T::CarNitro)
        .Field("CarPR_Label", &T::CarPR_Label)
        .Field("PR_Base", &T::PR_Base)
        .Field("CarStars", &T::CarStars)
        .Field("CarStarsSprites", &T::CarStarsSprites)
        .Field("StarColor", &T::StarColor)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("CarsMain", &T::CarsMain)
        .Field("CustomizationMain", &T::CustomizationMain)
        .Field("GarageMain", &T::GarageMain)
        .Field("StoryMain", &T::StoryMain)
        .Field("NewCarEffect", &T::NewCarEffect)
        .Field("carManager", &T::carManager)
        .Field("backButton", &T::backButton)
        .Field("SelectedIndex", &T::SelectedIndex)
        .Field("isSelection", &T::isSelection)
        .Field("SelectButton", &T::SelectButton)
        .Field("CarTestDrive", &T::CarTestDrive)
        .Field("TestDriveIcon", &T::TestDriveIcon)
        .Field("SignatureCar", &T::SignatureCar)
        .Field("SeasonPopUp", &T::SeasonPopUp)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
