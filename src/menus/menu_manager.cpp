/*
 * Chooses the opening panel from the profile and GameManager's static flags each time the
 * component is enabled, and writes the matching state into the Back button. A first run ignores
 * the return flags and opens the welcome screen instead. ShowButton and ShowGarage carry that path
 * on; both are registered as messages, so they can be started by name.
 */
#include "menus/menu_manager.h"

#include "core/panel_anim.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "garage/select_car.h"
#include "menus/back_button.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

void MenuManager::OnEnable() {
    // The key is only tested here, so the welcome path, blueprints included, repeats on each
    // enable until the key exists.
    if (!ProfileStore::HasKey(keys::kFirstRun)) {
        OpenPanel(WelcomeScreen.Get());
        ProfileStore::SetInt(keys::CarKey(keys::kStarterCar, keys::kBluePrints), keys::kStarterCarBluePrints);
        if (backButton) backButton->Clickable = false;
        return;
    }
    const bool season = GameManager::isSeason;
    myState state = myState::atMain;
    // The order sets the priority: FromStory wins over FromSeries, and that over FromMultiplayer.
    // With isSeason set, a return from a series opens SeasonMenu with atSeasonsFromSeries; without
    // it, SeriesMenu with atCarSeries.
    if (GameManager::FromStory) {
        OpenPanel(SeasonMenu.Get());
        state = myState::atSeasonsFromStory;
    } else if (GameManager::FromSeries) {
        OpenPanel(season ? SeasonMenu.Get() : SeriesMenu.Get());
        state = season ? myState::atSeasonsFromSeries : myState::atCarSeries;
    } else if (GameManager::FromMultiplayer) {
        if (season) {
            OpenPanel(SeasonMenu.Get());
        } else {
            OpenPanel(MultiSetup.Get());
            OpenPanel(MultiplayerMenu.Get());
        }
        state = season ? myState::atSeasonsFromMulti : myState::atMultiplayerMain;
    } else {
        OpenPanel(MainMenu.Get());
    }
    if (backButton) backButton->state = state;
    // Only the main menu leaves the car tile as it was; under the other panels it must not take
    // presses.
    if (state != myState::atMain && carSelect) carSelect->isClickable = false;
}

Sequence MenuManager::ShowGarage() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    fx::SetActive(WelcomeScreen, false);
    OpenPanel(GarageMenu.Get());
    if (backButton) {
        backButton->state = myState::atGarage;
        // The state is set for later use, but Back stays disabled for the new player: nothing here
        // turns Clickable on again.
        backButton->Clickable = false;
    }
}

void MenuManager::ShowButton() { OpenPanel(ContinueButton.Get()); }

SL_REGISTER(MenuManager)
void MenuManager::Reflect(ClassInfo<MenuManager>& c) {
    using T = MenuManager;
    c.Name("MenuManager")
        .Field("backButton", &T::backButton)
        .Field("MainMenu", &T::MainMenu)
        .Field("GarageMenu", &T::GarageMenu)
        .Field("WelcomeScreen", &T::WelcomeScreen)
        .Field("ContinueButton", &T::ContinueButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("carSelect", &T::carSelect)
        .Field("SeriesMenu", &T::SeriesMenu)
        .Field("MultiplayerMenu", &T::MultiplayerMenu)
        .Field("MultiSetup", &T::MultiSetup)
        .Field("SeasonMenu", &T::SeasonMenu)
        .Message("ShowGarage", &T::ShowGarage)
        .Message("ShowButton", &T::ShowButton);
}

}  // namespace sl
