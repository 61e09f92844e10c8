/*
 * Turns a click on a control-scheme button into a call on the shared ControlsManager, which
 * applies and stores the scheme. Start finds or makes that manager and, in the settings menu,
 * lights the mark of the stored scheme. OnClick then either moves the mark or, outside the menu,
 * sends a message to the race starter.
 */
#include "menus/change_controls.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "menus/controls_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

void ChangeControls::Start() {
    ControlManager = Ref<ControlsManager>(EnsureControlsManager()->GetComponent<ControlsManager>());
    if (!isMenu) return;
    if (ProfileStore::HasKey(keys::kControls)) {
        // Any stored value other than "Button" lights the tilt mark, which matches the test
        // ControlsManager::Start uses to turn tilt steering on.
        fx::ShowOnlyMark(SelectionSprite, ProfileStore::GetString(keys::kControls) == "Button" ? 0 : 1);
    } else {
        ProfileStore::SetString(keys::kControls, "Button");
        fx::ShowOnlyMark(SelectionSprite, 0);
    }
}

void ChangeControls::OnClick() {
    if (!ControlManager) {
        Log::Warning("ChangeControls: no \"ControlsManager\" to change the controls");
        return;
    }
    if (isMenu) {
        if (isTilt) {
            ControlManager->TiltControl();
            fx::ShowOnlyMark(SelectionSprite, 1);
        } else {
            ControlManager->ButtonControl();
            fx::ShowOnlyMark(SelectionSprite, 0);
        }
        return;
    }
    if (isTilt) {
        ControlManager->TiltControl();
        // Tilt sends a fixed 1, while the buttons choice below sends the configured parm.
        if (Starter) Starter->SendMessage("ShowInstructionsAndStart", 1);
    } else {
        ControlManager->ButtonControl();
        if (Starter) Starter->SendMessage("ShowInstructionsAndStart", parm);
    }
}

SL_REGISTER(ChangeControls)
void ChangeControls::Reflect(ClassInfo<ChangeControls>& c) {
    using T = ChangeControls;
    c.Name("ChangeControls")
        .Field("isTilt", &T::isTilt)
        .Field("isMenu", &T::isMenu)
        .Field("SelectionSprite", &T::SelectionSprite)
        .Field("Starter", &T::Starter)
        .Field("parm", &T::parm)
        .Field("ControlManager", &T::ControlManager)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
