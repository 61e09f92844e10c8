#pragma once

#include "platform/core/math.h"

namespace sl {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look, set by each scene's builder (reset to these defaults on every scene load).
struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;  // linear fog
    static inline float fogEndDistance = 300.0f;
    static inline Color ambientLight{0.2f, 0.2f, 0.22f, 1.0f};
    // Sky colours for materials without their own environment map (reflections on paint).
    static inline Color skyTopColor{0.35f, 0.5f, 0.75f, 1.0f};
    static inline Color skyHorizonColor{0.75f, 0.8f, 0.85f, 1.0f};
    static inline Color groundColor{0.25f, 0.24f, 0.22f, 1.0f};

    static void Reset();
};

// One rendering preset. The game selects them by index: 0 is "Low", 1 "Medium", 4 "High".
struct QualityPreset {
    int level = 1;
    const char* name = "Medium";
    float resolutionScale = 1.0f;  // 3D view size relative to the window
    bool shadows = false;
    int antiAliasing = 0;  // multisample count, 0 off
    int shadowMapSize = 0;
    int maxPointLights = 16;  // point lights in play per frame (each object is lit by its nearest 8)
};

class QualitySettings {
public:
    // Any index is accepted and clamps to the nearest preset (2 reads as 1, 3 and above as 4,
    // below 0 as 0).
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    static const QualityPreset& Current();
    static const QualityPreset& Preset(int level);
    // Bumped on every change, so back ends rebuild what depends on the preset.
    static unsigned Generation();
};

}  // namespace sl
