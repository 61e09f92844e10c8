/*
 * Shows the chosen car's name and rating on the story menu's tile and opens the car list when
 * clicked. Enabling the tile reads the stored index first and fills both labels from it.
 * DisplayName and CarName are parallel lists under that one index: the first gives the label, the
 * second the profile key for the rating.
 */
#include "garage/select_car.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {
namespace {

// The pointer leads into the caller's list and is null for an index outside it, in which case the
// callers leave their label as it was.
const std::string* Entry(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

void SelectCar::OnEnable() {
    // Without a chosen car the tile keeps its authored labels.
    if (!ProfileStore::HasKey(keys::kSelectedIndex)) return;
    // SelectedIndex must be set before UpgradePR, which takes its car from it.
    SelectedIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    ShowName(SelectedIndex);
    UpgradePR();
}

void SelectCar::OnClick() {
    if (!isClickable) return;
    // Cleared at once so that a second press does nothing; other code has to set it again.
    isClickable = false;
    fx::SetActive(ButtonEffect, true);
    fx::SetActive(SelectionMain, true);
    menu_link::SetState(backButton, menu_link::kAtCarSelection);
    fx::PlayClip(fx::MainCameraObject(), "CamFOV_Garage");
    fx::SetActive(StoryMain, false);
    fx::SetActive(SelectIcon, false);
}

// Since SelectedIndex stays put, a later UpgradePR brings back that car's rating.
void SelectCar::GetData(int NameIndex, int carPR) {
    ShowName(NameIndex);
    CarPR = carPR;
    SetLabelText(PRLabel, std::to_string(CarPR));
}

void SelectCar::UpgradePR() {
    const std::string* name = Entry(CarName, SelectedIndex);
    if (!name) return;
    CarPR = ProfileStore::GetInt(keys::CarKey(*name, keys::kCarPR));
    SetLabelText(PRLabel, std::to_string(CarPR));
}

void SelectCar::ShowName(int index) {
    if (const std::string* display = Entry(DisplayName, index)) SetLabelText(NameLabel, *display);
}

SL_REGISTER(SelectCar)
void SelectCar::Reflect(ClassInfo<SelectCar>& c) {
    using T = SelectCar;
    c.Name("SelectCar")
        .Field("isClickable", &T::isClickable)
        .Field("SelectionMain", &T::SelectionMain)
        .Field("backButton", &T::backButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("StoryMain", &T::StoryMain)
        .Field("CarName", &T::CarName)
        .Field("DisplayName", &T::DisplayName)
        .Field("CarPR", &T::CarPR)
        .Field("NameLabel", &T::NameLabel)
        .Field("PRLabel", &T::PRLabel)
        .Field("SelectedIndex", &T::SelectedIndex)
        .Field("carManager", &T::carManager)
        .Field("SelectIcon", &T::SelectIcon)
        .Message("OnClick", &T::OnClick)
        .Message("UpgradePR", &T::UpgradePR);
}

}  // namespace sl
