#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class BackButton;
class SelectCar;

// Picks the panel the garage opens with: the welcome screen on the first run, else the one the last
// race's return flags ask for. It also takes the new player from the welcome screen into the garage.
class MenuManager : public Component {
    SL_COMPONENT(MenuManager)
public:
    Ref<BackButton> backButton;
    Ref<GameObject> MainMenu, GarageMenu, WelcomeScreen, ContinueButton, ButtonEffect;
    Ref<SelectCar> carSelect;
    Ref<GameObject> SeriesMenu, MultiplayerMenu, MultiSetup, SeasonMenu;

    void OnEnable() override;
    Sequence ShowGarage();
    void ShowButton();
};

}  // namespace sl
