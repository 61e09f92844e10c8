#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

enum class LightType { Directional, Point };

// A light at its object's transform. A directional light shines along the object's forward (+z);
// a point light falls off to nothing at `range`. The renderer uses the brightest directional light
// (which casts the shadows on the highest quality) and the point lights nearest the camera.
class Light : public Component {
    SL_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights, metres
    bool shadows = true;  // directional lights only
};

// Point lights drawn at once; more are culled by distance to the camera.
inline constexpr int kMaxPointLights = 32;

}  // namespace sl
