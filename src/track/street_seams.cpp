#include "track/street_seams.h"

#include "core/profile_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "track/street_race_rig.h"

namespace sl {

void BuildStreetPolice(StreetRace&) {}

void BuildStreetPauseMenu(StreetRace&) {}

// The chooser's two buttons store the scheme and hand the choice to the start.
void BuildStreetControls(StreetRace& race) {
    const struct {
        const char* button;
        const char* scheme;
        int panel;
    } choices[] = {{"ButtonsChoice", "Button", 0}, {"TiltChoice", "Tilt", 1}};
    for (const auto& c : choices) {
        Transform* t = race.controlsMenu ? race.controlsMenu->transform()->Find(c.button) : nullptr;
        auto* button = t ? t->gameObject()->GetComponent<Button>() : nullptr;
        if (!button) continue;
        Ref<GameObject> starter(race.starterObject);
        const std::string scheme = c.scheme;
        const int panel = c.panel;
        button->AddOnClick([starter, scheme, panel] {
            ProfileStore::SetString(keys::kControls, scheme);
            if (starter) starter->SendMessage("ShowInstructionsAndStart", panel);
        });
    }
}

}  // namespace sl
