// "Tunnel": a long lit tunnel under the city at night.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

void BuildTunnel() {
    RenderSettings::skyTopColor = {0.02f, 0.02f, 0.05f, 1};
    RenderSettings::skyHorizonColor = {0.06f, 0.06f, 0.1f, 1};
    RenderSettings::ambientLight = {0.12f, 0.12f, 0.16f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.05f, 0.05f, 0.07f, 1};
    RenderSettings::fogDensity = 0.006f;
    Sun({60, 20, 0}, {0.5f, 0.55f, 0.8f, 1}, 0.2f);

    GameObject* world = GameObject::Create("Tunnel");
    Lanes(world, 402, 2.4f, Color{0.12f, 0.12f, 0.13f, 1}, Color{0.95f, 0.85f, 0.35f, 1});
    FinishGantry(world, 402, Color{0.15f, 0.15f, 0.18f, 1}, Color{0.3f, 0.9f, 1, 1});
    const float len = 640, mid = 260;
    auto wall = Lit(Color{0.55f, 0.55f, 0.52f, 1});
    for (float side : {-1.0f, 1.0f}) {
        Block("Wall", world, {side * 11, 3.5f, mid}, {0.6f, 7, len}, wall);
        Block("Kerb", world, {side * 10.3f, 0.25f, mid}, {1, 0.5f, len}, Lit(Color{0.4f, 0.4f, 0.4f, 1}));
        Block("GlowStrip", world, {side * 10.65f, 2.4f, mid}, {0.1f, 0.15f, len}, Glow(Color{0.3f, 0.8f, 1, 1}));
    }
    Block("Ceiling", world, {0, 7.2f, mid}, {22.5f, 0.5f, len}, Lit(Color{0.3f, 0.3f, 0.32f, 1}));
    auto lampGlow = Glow(Color{1, 0.9f, 0.7f, 1});
    for (int i = 0; i < 26; ++i) {
        float z = -40 + i * 25.0f;
        GameObject* lamp = Block("Lamp", world, {0, 6.85f, z}, {3, 0.15f, 0.5f}, lampGlow);
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = {1, 0.88f, 0.7f, 1};
        l->intensity = 1.6f;
        l->range = 22;
    }
    BuildRace("Tunnel", Color{0.01f, 0.01f, 0.02f, 1});
}

SceneRegistrar reg("Tunnel", &BuildTunnel);
}  // namespace
}  // namespace sl
