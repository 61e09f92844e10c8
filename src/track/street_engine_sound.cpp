/*
 * Turns a car's speed and throttle into an engine pitch on each update. Update reads the
 * controller and PitchAt does the sums from its arguments alone.
 */
#include "track/street_engine_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace sl {

float StreetEngineSound::PitchAt(float speedShare, float throttle) {
    // Half the top speed at full throttle gives share 2.5, so gear 2 and inGear 0.5: 0.55 + 0.16 +
    // 0.35 + 0.12 = 1.18.
    const float share = std::clamp(speedShare, 0.0f, 1.0f) * kGears;
    // At top speed share is 5, one past the last gear. The cap keeps gear 4 with inGear 1, so the
    // pitch peaks there instead of dropping.
    const int gear = std::min(static_cast<int>(share), kGears - 1);
    const float inGear = share - static_cast<float>(gear);
    // Each gear starts a little higher than the last, so the whole run still rises.
    return 0.55f + 0.08f * static_cast<float>(gear) + 0.7f * inGear + 0.12f * std::clamp(throttle, 0.0f, 1.0f);
}

void StreetEngineSound::Update() {
    auto* car = GetComponent<CarController>();
    if (!car || !engine) return;
    // The floor of 1 prevents a division by zero, and fabs makes reversing sound like driving
    // forward.
    const float top = std::max(car->maxSpeed, 1.0f);
    engine->pitch = PitchAt(std::fabs(car->speed()) / top, car->throttleInput());
}

SL_REGISTER(StreetEngineSound)
void StreetEngineSound::Reflect(ClassInfo<StreetEngineSound>& c) {
    c.Name("StreetEngineSound").Field("engine", &StreetEngineSound::engine);
}

}  // namespace sl
