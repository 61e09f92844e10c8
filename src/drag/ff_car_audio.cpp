/*
 * Turns a tachometer bar's fill into engine pitch at each fixed step.
 */
#include "drag/ff_car_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/ui/sprite.h"

namespace sl {

void FF_CarAudio::FixedUpdate() {
    // A fill of 0.4 gives pitch 1 and a full bar 2.5; if either reference is missing, the pitch is
    // left alone.
    if (EngineSource && GasFill) EngineSource->pitch = GasFill->fillAmount * 2.5f;
}

SL_REGISTER(FF_CarAudio)
void FF_CarAudio::Reflect(ClassInfo<FF_CarAudio>& c) {
    c.Name("FF_CarAudio").Field("EngineSource", &FF_CarAudio::EngineSource).Field("GasFill", &FF_CarAudio::GasFill);
}

}  // namespace sl
