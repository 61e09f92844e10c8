/*
 * Handles two kinds of close button that share QuitOrReopen for the quit, prestige and connect
 * steps and then differ in how they put myMain away. The plain one deactivates it at once. The
 * other starts its sound first and can close the panel through ClosePanel and reopen the previous
 * menu.
 */
#include "menus/close_button.h"

#include "core/panel_anim.h"
#include "fx/clip_control.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

bool CloseButton::QuitOrReopen() {
    // Quitting wins over the other flags, and the callers then leave myMain as it is. The two
    // flags below are independent, so both steps run when both are set.
    if (isQuit) {
        Application::Quit();
        return true;
    }
    if (isPrestige) OpenPanel(CarSeriesMain.Get());
    if (isConnect) {
        OpenPanel(PreviousMenu.Get());
        fx::SetActive(SetupMultiplayer, false);
    }
    return false;
}

void CloseButton::OnClick() {
    if (QuitOrReopen()) return;
    fx::SetActive(myMain, false);
}

void NewCloseButton::OnClick() {
    // Started before the quit test so that the quitting path plays it too; a button without an
    // AudioSource is silent.
    if (auto* sound = gameObject()->GetComponent<AudioSource>()) sound->Play();
    if (QuitOrReopen()) return;
    if (!hasReverseAnim) {
        fx::SetActive(myMain, false);
        return;
    }
    ClosePanel(myMain.Get());
    if (hasPreviousMenu) OpenPanel(PreviousMenu.Get());
}

SL_REGISTER(CloseButton)
void CloseButton::Reflect(ClassInfo<CloseButton>& c) {
    using T = CloseButton;
    c.Name("CloseButton")
        .Field("myMain", &T::myMain)
        .Field("isQuit", &T::isQuit)
        .Field("isPrestige", &T::isPrestige)
        .Field("CarSeriesMain", &T::CarSeriesMain)
        .Field("isConnect", &T::isConnect)
        .Field("PreviousMenu", &T::PreviousMenu)
        .Field("SetupMultiplayer", &T::SetupMultiplayer)
        .Message("OnClick", &T::OnClick);
}

SL_REGISTER(NewCloseButton)
void NewCloseButton::Reflect(ClassInfo<NewCloseButton>& c) {
    // OnClick is not virtual, so it is bound again here to reach this class's version.
    c.Name("NewCloseButton")
        .Base<CloseButton>()
        .Field("hasReverseAnim", &NewCloseButton::hasReverseAnim)
        .Field("hasPreviousMenu", &NewCloseButton::hasPreviousMenu)
        .Message("OnClick", &NewCloseButton::OnClick);
}

}  // namespace sl
