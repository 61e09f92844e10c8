// "Runway": an airfield at dusk, racing down the runway past the hangars.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

void BuildRunway() {
    RenderSettings::skyTopColor = {0.22f, 0.16f, 0.38f, 1};
    RenderSettings::skyHorizonColor = {0.98f, 0.55f, 0.3f, 1};
    RenderSettings::ambientLight = {0.32f, 0.26f, 0.3f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.8f, 0.5f, 0.38f, 1};
    RenderSettings::fogDensity = 0.004f;
    Sun({8, -60, 0}, {1, 0.62f, 0.38f, 1}, 0.9f);

    GameObject* world = GameObject::Create("Airfield");
    Block("Field", world, {0, -0.2f, 200}, {400, 0.2f, 900}, Lit(Color{0.32f, 0.33f, 0.22f, 1}));
    Block("Runway", world, {0, -0.08f, 220}, {46, 0.1f, 760}, Lit(Color{0.3f, 0.3f, 0.31f, 1}));
    Lanes(world, 402, 2.4f, Color{0.2f, 0.2f, 0.21f, 1}, Color{0.98f, 0.98f, 0.98f, 1});
    FinishGantry(world, 402, Color{0.2f, 0.22f, 0.25f, 1}, Color{1, 0.55f, 0.2f, 1});
    // Runway edge lights, some of them real lamps.
    auto amber = Glow(Color{1, 0.75f, 0.35f, 1});
    for (int i = 0; i < 40; ++i) {
        float z = -30 + i * 18.0f;
        for (float side : {-22.0f, 22.0f}) {
            GameObject* lamp = Block("EdgeLight", world, {side, 0.25f, z}, {0.3f, 0.3f, 0.3f}, amber);
            if (i % 4 == 0) {
                auto* l = lamp->AddComponent<Light>();
                l->type = LightType::Point;
                l->color = {1, 0.7f, 0.35f, 1};
                l->intensity = 1.4f;
                l->range = 16;
            }
        }
    }
    // Hangars and the tower off to the left.
    for (int i = 0; i < 5; ++i)
        Block("Hangar", world, {-70, 9, 40 + i * 70.0f}, {40, 18, 55}, Lit(Color{0.45f, 0.47f, 0.5f, 1}));
    Block("Tower", world, {60, 15, 250}, {8, 30, 8}, Lit(Color{0.6f, 0.6f, 0.62f, 1}));
    Block("TowerCab", world, {60, 31, 250}, {11, 3, 11}, Glow(Color{0.5f, 0.85f, 0.9f, 1}));
    BuildRace("Runway", Color{0.86f, 0.52f, 0.36f, 1});
}

SceneRegistrar reg("Runway", &BuildRunway);
}  // namespace
}  // namespace sl
