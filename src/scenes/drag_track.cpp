// "DragTrack": the day strip, a quarter mile of tarmac between grandstands.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

void BuildDragTrack() {
    RenderSettings::skyTopColor = {0.25f, 0.5f, 0.9f, 1};
    RenderSettings::skyHorizonColor = {0.78f, 0.86f, 0.95f, 1};
    RenderSettings::ambientLight = {0.45f, 0.47f, 0.5f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.75f, 0.83f, 0.92f, 1};
    RenderSettings::fogDensity = 0.0025f;
    Sun({48, 35, 0}, {1, 0.96f, 0.88f, 1}, 1.15f);

    GameObject* world = GameObject::Create("Strip");
    Block("Grass", world, {0, -0.2f, 200}, {240, 0.2f, 760}, Lit(Color{0.24f, 0.42f, 0.2f, 1}));
    Lanes(world, 402, 2.4f, Color{0.16f, 0.16f, 0.17f, 1}, Color{0.95f, 0.95f, 0.92f, 1});
    FinishGantry(world, 402, Color{0.85f, 0.1f, 0.1f, 1}, Color{1, 0.95f, 0.7f, 1});
    // Grandstands along both sides, and a wall in front of them.
    const Color stand[] = {{0.3f, 0.33f, 0.4f, 1}, {0.55f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.55f, 1}};
    for (int i = 0; i < 9; ++i) {
        float z = -10 + i * 50.0f;
        for (float side : {-1.0f, 1.0f}) {
            auto m = Lit(stand[i % 3]);
            for (int step = 0; step < 4; ++step)
                Block("Stand", world, {side * (17 + step * 2.2f), 0.8f + step * 1.3f, z}, {2.2f, 1.6f + step * 2.6f, 42}, m);
            Block("Wall", world, {side * 12.5f, 0.6f, z}, {0.4f, 1.2f, 50}, Lit(Color{0.85f, 0.85f, 0.85f, 1}));
        }
    }
    BuildRace("DragTrack", Color{0.42f, 0.63f, 0.92f, 1});
}

SceneRegistrar reg("DragTrack", &BuildDragTrack);
}  // namespace
}  // namespace sl
