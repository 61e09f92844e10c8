#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class AudioSource;
class Sprite;

// Sets the engine sound's pitch from the shift meter's bar.
class FF_CarAudio : public Component {
    SL_COMPONENT(FF_CarAudio)
public:
    Ref<AudioSource> EngineSource;
    Ref<Sprite> GasFill;

    void FixedUpdate() override;
};

}  // namespace sl
