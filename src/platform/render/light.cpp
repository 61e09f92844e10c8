/*
 * Publishes a light's settings to the reflection system, binding each string name to the member
 * that holds it.
 */
#include "platform/render/light.h"

#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(Light)
void Light::Reflect(ClassInfo<Light>& c) {
    c.Name("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows);
}

}  // namespace sl
