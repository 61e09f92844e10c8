#pragma once

#include "menus/back_button.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class SelectCar;

// The buttons that open a garage menu panel. Each flashes its press effect, writes its state into the
// Back button, closes the panel it sits on, restores the garage field of view when asked and opens
// its panel. The members of the family differ only in their state and a small extra step.
class MenuPanelButton : public Component {
    SL_COMPONENT(MenuPanelButton)
public:
    Ref<GameObject> MyMenu;
    Ref<GameObject> NextMenu;
    bool isCamFov = false;
    Ref<BackButton> backButton;
    Ref<GameObject> ButtonEffect;

    void OnClick();

protected:
    virtual myState State() const { return myState::atMain; }
    virtual void AfterState() {}  // right after the state is written
    virtual void AfterFov() {}    // after the field of view

private:
    Sequence Press();
};

class ShowStoryMenu : public MenuPanelButton {
    SL_COMPONENT(ShowStoryMenu)
public:
    Ref<SelectCar> CarSelection;

protected:
    myState State() const override { return myState::atStory; }
    void AfterFov() override;
};

class ShowGarage : public MenuPanelButton {
    SL_COMPONENT(ShowGarage)
public:
    bool FromStory = false;
    Ref<SelectCar> carSelect;

protected:
    myState State() const override { return FromStory ? myState::atGarageFromStory : myState::atGarage; }
    void AfterState() override;
};

class ShowSeason : public MenuPanelButton {
    SL_COMPONENT(ShowSeason)
public:
    Ref<SelectCar> CarSelection;

protected:
    myState State() const override { return myState::atSeasons; }
    void AfterFov() override;
};

class ShowSettings : public MenuPanelButton {
    SL_COMPONENT(ShowSettings)
protected:
    myState State() const override { return myState::atSettings; }
};

// Opens the multiplayer menu and, over it, the lobby object that runs its screens.
class ShowMultiplayer : public MenuPanelButton {
    SL_COMPONENT(ShowMultiplayer)
public:
    Ref<GameObject> MultiplayerSetup;

protected:
    myState State() const override { return myState::atMultiplayerMain; }
    void AfterFov() override;
};

class ShowCarSeries : public MenuPanelButton {
    SL_COMPONENT(ShowCarSeries)
public:
    Ref<SelectCar> carSelect;

protected:
    myState State() const override { return myState::atCarSeries; }
    void AfterState() override;
};

class ShowBlackMarketMain : public MenuPanelButton {
    SL_COMPONENT(ShowBlackMarketMain)
protected:
    myState State() const override { return myState::atBlackMarketMain; }
};

class ShowBluePrint : public MenuPanelButton {
    SL_COMPONENT(ShowBluePrint)
protected:
    myState State() const override { return myState::atBluePrints; }
};

}  // namespace sl
