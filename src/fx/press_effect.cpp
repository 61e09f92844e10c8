/*
 * Activates a flash object and derives a delay from its clip: 0.3 s gives 0.05 s.
 */
#include "fx/press_effect.h"

#include "fx/clip_control.h"
#include "platform/core/game_object.h"

namespace sl::fx {

float ShowPressEffect(const Ref<GameObject>& effect) {
    if (!effect) return 0.0f;
    effect->SetActive(true);
    return ClipLength(effect.Get(), "ButtonEffect") / 6.0f;
}

}  // namespace sl::fx
