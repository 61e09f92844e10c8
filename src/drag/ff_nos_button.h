#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class MeterScript;
class FF_DragCarController;
class Sprite;

// The drag race's nitro button: one burn per race, drained from its bar.
class FF_NosButton : public Component {
    SL_COMPONENT(FF_NosButton)
public:
    bool Clicked = false;
    Ref<FF_DragCarController> Player;
    float nosLevel = 0;
    Ref<Sprite> Fillbar;
    float FillSpeed = 0.15f;  // bar drained per second
    bool StartNos = false;
    Ref<MeterScript> myMeter;
    AudioClipPtr NosAudio;  // played once on the button's audio source
    Ref<GameObject> NosEffect;

    void Awake() override;
    void FixedUpdate() override;
    void OnClick();
};

}  // namespace sl
