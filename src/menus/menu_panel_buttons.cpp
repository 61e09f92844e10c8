/*
 * Runs one fixed press sequence for a family of menu buttons and lets the subclasses vary it
 * through virtual hooks. OnClick starts Press, which waits out the effect and then calls State,
 * AfterState and AfterFov at set points between writing the Back button, closing MyMenu and
 * opening NextMenu. Several hooks switch whether the car tile takes presses, which depends on the
 * panel being opened.
 */
#include "menus/menu_panel_buttons.h"

#include "core/panel_anim.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "garage/select_car.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {

// A button with no tile reference is allowed; the call then does nothing.
void SetClickable(const Ref<SelectCar>& tile, bool clickable) {
    if (tile) tile->isClickable = clickable;
}

}  // namespace

void MenuPanelButton::OnClick() { StartSequence("Press", Press()); }

Sequence MenuPanelButton::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // State is asked after the wait, so a FromStory changed during the effect still counts. With
    // no Back button the state is dropped, but the panels still change.
    if (backButton) backButton->state = State();
    AfterState();
    // Closed before AfterFov, since that hook may already open the next panel, as ShowMultiplayer
    // does.
    ClosePanel(MyMenu.Get());
    if (isCamFov) fx::PlayClip(fx::MainCameraObject(), "CamFOV_Garage");
    AfterFov();
    OpenPanel(NextMenu.Get());
}

void ShowStoryMenu::AfterFov() { SetClickable(CarSelection, true); }

void ShowGarage::AfterState() {
    // Written when false too, which clears a true left by an earlier press. With FromStory true,
    // Back holds atGarageFromStory and true; otherwise atGarage and false.
    if (backButton) backButton->FromStory = FromStory;
    SetClickable(carSelect, false);
}

void ShowSeason::AfterFov() { SetClickable(CarSelection, false); }

void ShowCarSeries::AfterState() { SetClickable(carSelect, false); }

// The menu first, so that the lobby, opened over it, finds its connection indicator running.
void ShowMultiplayer::AfterFov() {
    // Press opens NextMenu only after this hook returns, too late for the lobby, so the hook opens
    // it itself.
    OpenPanel(NextMenu.Get());
    OpenPanel(MultiplayerSetup.Get());
}

SL_REGISTER(MenuPanelButton)
void MenuPanelButton::Reflect(ClassInfo<MenuPanelButton>& c) {
    using T = MenuPanelButton;
    c.Name("MenuPanelButton")
        .Field("MyMenu", &T::MyMenu)
        .Field("NextMenu", &T::NextMenu)
        .Field("isCamFov", &T::isCamFov)
        .Field("backButton", &T::backButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Message("OnClick", &T::OnClick);
}

// Base brings in the shared fields and the OnClick message, so a subclass lists only what it adds.
SL_REGISTER(ShowStoryMenu)
void ShowStoryMenu::Reflect(ClassInfo<ShowStoryMenu>& c) {
    c.Name("ShowStoryMenu").Base<MenuPanelButton>().Field("CarSelection", &ShowStoryMenu::CarSelection);
}

SL_REGISTER(ShowGarage)
void ShowGarage::Reflect(ClassInfo<ShowGarage>& c) {
    c.Name("ShowGarage")
        .Base<MenuPanelButton>()
        .Field("FromStory", &ShowGarage::FromStory)
        .Field("carSelect", &ShowGarage::carSelect);
}

SL_REGISTER(ShowSeason)
void ShowSeason::Reflect(ClassInfo<ShowSeason>& c) {
    c.Name("ShowSeason").Base<MenuPanelButton>().Field("CarSelection", &ShowSeason::CarSelection);
}

SL_REGISTER(ShowSettings)
void ShowSettings::Reflect(ClassInfo<ShowSettings>& c) { c.Name("ShowSettings").Base<MenuPanelButton>(); }

SL_REGISTER(ShowMultiplayer)
void ShowMultiplayer::Reflect(ClassInfo<ShowMultiplayer>& c) {
    c.Name("ShowMultiplayer").Base<MenuPanelButton>().Field("MultiplayerSetup", &ShowMultiplayer::MultiplayerSetup);
}

SL_REGISTER(ShowCarSeries)
void ShowCarSeries::Reflect(ClassInfo<ShowCarSeries>& c) {
    c.Name("ShowCarSeries").Base<MenuPanelButton>().Field("carSelect", &ShowCarSeries::carSelect);
}

SL_REGISTER(ShowBlackMarketMain)
void ShowBlackMarketMain::Reflect(ClassInfo<ShowBlackMarketMain>& c) {
    c.Name("ShowBlackMarketMain").Base<MenuPanelButton>();
}

SL_REGISTER(ShowBluePrint)
void ShowBluePrint::Reflect(ClassInfo<ShowBluePrint>& c) { c.Name("ShowBluePrint").Base<MenuPanelButton>(); }

}  // namespace sl
