#include "platform/render/render_settings.h"

#include <array>

namespace sl {
namespace {
const std::array<QualityPreset, 3> kPresets = {{
    {0, "Low", 0.5f, false, 0, 0, 16},
    {1, "Medium", 1.0f, false, 0, 0, 32},
    {4, "High", 1.0f, true, 4, 2048, 32},
}};
int gLevel = 1;
unsigned gGeneration = 0;
}  // namespace

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.22f, 1.0f};
    skyTopColor = {0.35f, 0.5f, 0.75f, 1.0f};
    skyHorizonColor = {0.75f, 0.8f, 0.85f, 1.0f};
    groundColor = {0.25f, 0.24f, 0.22f, 1.0f};
}

const QualityPreset& QualitySettings::Preset(int level) {
    if (level <= 0) return kPresets[0];
    if (level <= 2) return kPresets[1];  // 2 is nearer to 1 than to 4
    return kPresets[2];
}

void QualitySettings::SetQualityLevel(int level) {
    int clamped = Preset(level).level;
    if (clamped != gLevel) ++gGeneration;
    gLevel = clamped;
}

int QualitySettings::GetQualityLevel() { return gLevel; }
const QualityPreset& QualitySettings::Current() { return Preset(gLevel); }
unsigned QualitySettings::Generation() { return gGeneration; }

}  // namespace sl
