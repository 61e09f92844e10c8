// "DragTrack": the day strip, a quarter mile of tarmac between packed grandstands under a clear sky.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

// BuildStrip calls this with the "Strip" object as `world`, after the lanes, tree, boards and
// gantry are in place.
void Grandstands(GameObject* world) {
    // The grass tops out at -0.1, level with the tarmac's underside, so it cannot show through the
    // road.
    Block("Grass", world, {0, -0.2f, 200}, {240, 0.2f, 760}, Lit(Color{0.26f, 0.45f, 0.2f, 1}));
    const Color stand[] = {{0.32f, 0.35f, 0.42f, 1}, {0.62f, 0.18f, 0.16f, 1}, {0.16f, 0.3f, 0.6f, 1}};
    // Shirts in the crowd, a row of them per step.
    const Color crowd[] = {{0.95f, 0.85f, 0.2f, 1}, {0.9f, 0.3f, 0.25f, 1}, {0.95f, 0.95f, 0.95f, 1},
                           {0.2f, 0.55f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.95f, 0.5f, 0.1f, 1}};
    auto wall = Lit(Color{0.88f, 0.88f, 0.86f, 1});
    auto sponsor = Glow(Color{1, 0.42f, 0.05f, 1});
    auto steel = Lit(Color{0.55f, 0.57f, 0.6f, 1});
    // Nine bays stand 50 m apart, from z = -10 to 390. A stand is 42 m long, which leaves an 8 m
    // gap between neighbours.
    for (int i = 0; i < 9; ++i) {
        float z = -10 + i * 50.0f;
        for (float side : {-1.0f, 1.0f}) {
            auto m = Lit(stand[i % 3]);
            for (int step = 0; step < 4; ++step) {
                // The centre height is half of `top`, so each block reaches the ground: step 2 is
                // 6.8 high and centred at 3.4. Steps are 2.2 apart and 2.2 wide, so they touch.
                float x = side * (17 + step * 2.2f), top = 1.6f + step * 2.6f;
                Block("Stand", world, {x, 0.8f + step * 1.3f, z}, {2.2f, top, 42}, m);
                // Shirt colours come from arithmetic, not chance, so the crowd looks the same on
                // every build. Bay 1, step 2, segment 1 on the right gives 7 + 6 + 5 + 1 = 19, and
                // 19 % 6 picks colour 1.
                for (int seg = 0; seg < 3; ++seg)
                    Block("Crowd", world, {x, top + 0.35f, z - 14 + seg * 14.0f}, {1.2f, 0.7f, 12.5f},
                          Lit(crowd[(i * 7 + step * 3 + seg * 5 + (side > 0)) % 6]));
            }
            // The roof over the top rows, on posts.
            Block("Roof", world, {side * 22.5f, 13.2f, z}, {9, 0.3f, 44}, steel);
            for (float dz : {-20.0f, 0.0f, 20.0f}) Pole("RoofPost", world, {side * 26.5f, 0, z + dz}, 13, 0.18f, steel);
            // As long as the bay spacing, so the pieces join into one unbroken wall.
            Block("Wall", world, {side * 12.5f, 0.6f, z}, {0.4f, 1.2f, 50}, wall);
            Block("Sponsor", world, {side * 12.28f, 0.6f, z}, {0.05f, 0.5f, 30}, sponsor);
        }
    }
    // Flags along the walls and light towers at the corners of the stands.
    const Color flags[] = {{1, 0.42f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.3f, 0.85f, 1}};
    for (int i = 0; i < 18; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // The poles stand just behind the wall, and the flag is shifted by half its length so
            // that its edge meets the pole.
            float z = 12.5f + i * 25.0f;
            Pole("FlagPole", world, {side * 13.2f, 0, z}, 6, 0.05f, steel);
            Block("Flag", world, {side * 13.2f, 5.5f, z + 0.6f}, {0.04f, 0.8f, 1.2f}, Lit(flags[i % 3]));
        }
    // The floodlights are only bright, unlit boxes; no Light is attached to them.
    for (int i = 0; i < 4; ++i)
        for (float side : {-1.0f, 1.0f}) {
            float z = -30 + i * 145.0f;
            Block("LightTower", world, {side * 30, 11, z}, {0.8f, 22, 0.8f}, steel);
            Block("Floodlights", world, {side * 30, 22.5f, z}, {3.2f, 1.6f, 0.6f}, Glow(Color{1, 0.98f, 0.9f, 1}));
        }
    // Low hills on the horizon, and the pits behind the start.
    Block("HillLeft", world, {-160, 6, 420}, {120, 16, 260}, Lit(Color{0.28f, 0.42f, 0.28f, 1}));
    Block("HillRight", world, {170, 9, 520}, {140, 22, 300}, Lit(Color{0.3f, 0.45f, 0.3f, 1}));
    for (int i = 0; i < 4; ++i)
        Block("PitGarage", world, {-14 + i * 9.5f, 2.5f, -48}, {8.5f, 5, 10}, Lit(stand[i % 3]));
}

// The scene name here matches the registered one below and the simulator's default scene, so a
// rename has to cover all three.
void BuildDragTrack() {
    StripLook look;
    look.sceneName = "DragTrack";
    look.displayName = "DRAG STRIP";
    look.sky = {0.42f, 0.63f, 0.92f, 1};
    look.skyTop = {0.3f, 0.56f, 0.95f, 1};
    look.skyHorizon = {0.78f, 0.87f, 0.96f, 1};
    look.ambient = {0.45f, 0.47f, 0.5f, 1};
    look.fog = {0.75f, 0.84f, 0.94f, 1};
    // Thinner than the default 0.003, which keeps the far end and the hills in view.
    look.fogDensity = 0.0022f;
    look.sunEuler = {48, 35, 0};
    look.sunColor = {1, 0.96f, 0.88f, 1};
    look.sunIntensity = 1.15f;
    look.tarmac = {0.17f, 0.17f, 0.18f, 1};
    look.lines = {0.96f, 0.96f, 0.93f, 1};
    look.gantryFrame = {0.85f, 0.1f, 0.1f, 1};
    look.gantryLamp = {1, 0.95f, 0.7f, 1};
    look.surroundings = &Grandstands;
    BuildStrip(look);
}

SceneRegistrar reg("DragTrack", &BuildDragTrack);
}  // namespace
}  // namespace sl
