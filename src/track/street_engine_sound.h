#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class AudioSource;

// A street car's engine tone: its pitch climbs through five gears as the car gathers speed towards its
// top speed, falling back at each change, and sits a little higher under throttle.
class StreetEngineSound : public Component {
    SL_COMPONENT(StreetEngineSound)
public:
    Ref<AudioSource> engine;
    static constexpr int kGears = 5;

    // The tone's pitch at a share of the top speed (0..1) with the throttle (0..1).
    static float PitchAt(float speedShare, float throttle);

    void Update() override;
};

}  // namespace sl
