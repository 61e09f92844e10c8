/*
 * Both buttons end in Hide, which tells the loader to load, records that the panel was dealt with
 * and closes it.
 */
#include "core/url_click.h"

#include "core/race_setup.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(URLClick)
void URLClick::Reflect(ClassInfo<URLClick>& c) {
    c.Name("URLClick")
        .Field("MainPanel", &URLClick::MainPanel)
        .Field("MainLoader", &URLClick::MainLoader)
        .Field("url", &URLClick::url)
        .Message("OpenURL", &URLClick::OpenURL)
        .Message("Hide", &URLClick::Hide);
}

void URLClick::OpenURL() {
    // A refused or failed link still lets the player go on.
    Application::OpenURL(url);
    Hide();
}

void URLClick::Hide() {
    if (MainLoader) MainLoader->SendMessage("LoadLevelNow");
    // Set even when the loader or the panel is missing, and shared state, so it outlives this
    // component.
    GameManager::DontShow = true;
    if (MainPanel) MainPanel->SetActive(false);
}

}  // namespace sl
