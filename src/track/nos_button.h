#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class Sprite;

// The street race's nitro: a bar that drains while boosting and refills after a rest. The boost and
// the refill grow with the car's nitro upgrade level.
class NosButton : public Component {
    SL_COMPONENT(NosButton)
public:
    bool isBoosting = false;
    Ref<GameObject> PlayerCar;
    Ref<Sprite> fillBar;
    bool isAvailable = false;
    float boostAmount = 0;
    AudioClipPtr boostSound;
    AudioClipPtr boostSoundNA;
    bool ReGenerateNOS = false;
    float RegenValue = 0;
    float RegenRate = 0.015f;
    float BoostValue = 2.2f;
    int NosLvl = 0;

    static constexpr float kFull = 0.77f;       // the bar refills up to here
    static constexpr float kUsable = 0.164f;    // a boost needs more than this
    static constexpr float kEmpty = 0.151f;     // a boost ends below this
    static constexpr float kDrainRate = 0.15f;  // bar lost per second of boost
    static constexpr float kRestSeconds = 6.0f;

    // The refill rate and boost input of a nitro level.
    static void RatesFor(int level, float& regenRate, float& boostValue);

    void Start() override;
    void Update() override;
    void OnClick();
    Sequence InitRegen();

private:
    float Fill() const;
    void SetFill(float v);
    void SetBoostInput(float v);
};

}  // namespace sl
