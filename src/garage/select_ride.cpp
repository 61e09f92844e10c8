/*
 * Makes the car on display the player's chosen one and shows whether it already is. Enabling and
 * pressing both read the current index, name and rating from carManager and the profile first; a
 * press then stores the index and updates the top tile.
 */
#include "garage/select_ride.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "garage/car_manager.h"
#include "garage/select_car.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {

void SelectRide::OnEnable() { StartSequence("Refresh", Refresh()); }

// Waits a moment so that the car list has set the car on display first.
Sequence SelectRide::Refresh() {
    co_await Wait(0.1f);
    ReadCurrentCar();
    // Until the player first chooses a car, no car reads as selected.
    bool chosen = ProfileStore::HasKey(keys::kSelectedIndex);
    if (chosen) SelectedIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    // Both tests are needed: with nothing stored, SelectedIndex could still happen to equal
    // CurrentIndex.
    ShowSelected(chosen && SelectedIndex == CurrentIndex);
}

void SelectRide::OnClick() {
    ReadCurrentCar();
    // The top tile is given the index and rating directly, so it is up to date without reading the
    // profile again.
    if (topDetails) topDetails->GetData(CurrentIndex, CarPR);
    ProfileStore::SetInt(keys::kSelectedIndex, CurrentIndex);
    ShowSelected(true);
}

void SelectRide::ReadCurrentCar() {
    // Without a manager the index, name and rating keep their earlier values.
    if (!carManager) return;
    CurrentIndex = carManager->CarIndex;
    CarName = carManager->CurrentName();
    CarPR = ProfileStore::GetInt(keys::CarKey(CarName, keys::kCarPR));
}

void SelectRide::ShowSelected(bool selected) {
    SetLabelText(SelectedLabel, selected ? "Selected" : "Select Car");
    fx::SetActive(SelectionSprite, selected);
}

SL_REGISTER(SelectRide)
void SelectRide::Reflect(ClassInfo<SelectRide>& c) {
    using T = SelectRide;
    c.Name("SelectRide")
        .Field("SelectedIndex", &T::SelectedIndex)
        .Field("CurrentIndex", &T::CurrentIndex)
        .Field("carManager", &T::carManager)
        .Field("CarName", &T::CarName)
        .Field("CarPR", &T::CarPR)
        .Field("isSelected", &T::isSelected)
        .Field("SelectedLabel", &T::SelectedLabel)
        .Field("topDetails", &T::topDetails)
        .Field("SelectionSprite", &T::SelectionSprite)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
