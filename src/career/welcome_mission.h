#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

// The first-run welcome screen's race button: sets up the welcome race (against the record's
// opponent on "DayTrack", for the starter car's blueprints) and goes there through the loading screen.
class WelcomeMission : public Component {
    SL_COMPONENT(WelcomeMission)
public:
    Ref<GameObject> ButtonEffect;

    void OnClick();

private:
    Sequence Go();
    bool pressed_ = false;
};

}  // namespace sl
