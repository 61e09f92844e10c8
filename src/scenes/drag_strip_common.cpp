/*
 * Turns a StripLook into a complete drag strip scene. BuildStrip sets the global render settings
 * and the sun, lays the shared geometry under one "Strip" object, lets the look add its
 * surroundings, and then builds the race and its pause menu. The painted lanes and the race plan
 * read the same lane and finish constants, so the cars run where the lines are drawn. The small
 * helpers that make materials, boxes, poles and lamps serve this builder and the individual strips
 * alike.
 */
#include "scenes/drag_strip_common.h"

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/render_settings.h"
#include "scenes/persistent_objects.h"
#include "track/pause_menu.h"

namespace sl::dragstrip {
namespace {

// Lane centres lie at x = -2.4 and 2.4. The tarmac, the rubber and the race plan all derive from
// this value.
constexpr float kLaneX = 2.4f;
constexpr float kFinishZ = 402.0f;

// The tarmac's top is at y = 0 and each kind of marking ends slightly higher: rubber at 0.007,
// lines at 0.011, the start line at 0.013, the finish squares at 0.014. Overlapping paint
// therefore never shares a plane and does not flicker.
void Lanes(GameObject* parent, const StripLook& look) {
    // The road begins 40 m behind the origin and runs 180 m past the finish, from -40 to 582,
    // which leaves room to slow down.
    const float start = -40, end = kFinishZ + 180;
    const float length = end - start, mid = (start + end) * 0.5f;
    const float half = kLaneX * 2.2f;
    Block("Tarmac", parent, {0, -0.05f, mid}, {half * 2, 0.1f, length}, Lit(look.tarmac));
    // The launch pads are darker, laid with rubber from every burnout.
    Color rubber{look.tarmac.r * 0.55f, look.tarmac.g * 0.55f, look.tarmac.b * 0.55f, 1};
    for (float x : {-kLaneX, kLaneX}) Block("Rubber", parent, {x, 0.002f, 30}, {1.9f, 0.01f, 70}, Lit(rubber));
    auto paint = Lit(look.lines);
    for (float x : {-half + 0.2f, half - 0.2f})
        Block("EdgeLine", parent, {x, 0.006f, mid}, {0.18f, 0.01f, length}, paint);
    // Each dash fills the first 6 m of its 12 m step; z + 3 is its centre.
    for (float z = start; z < end; z += 12) Block("CentreDash", parent, {0, 0.006f, z + 3}, {0.16f, 0.01f, 6}, paint);
    Block("StartLine", parent, {0, 0.007f, 2.3f}, {half * 2, 0.012f, 0.5f}, paint);
    auto dark = Lit(Color{0.05f, 0.05f, 0.05f, 1});
    const int squares = 16;
    // The road is 10.56 m wide, so a square is 0.66 m. The two rows are centred 0.33 m before and
    // after kFinishZ and meet exactly on the line.
    float w = half * 2 / squares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i)
            Block("Chequer", parent, {-half + w * (i + 0.5f), 0.008f, kFinishZ + (row - 0.5f) * w}, {w, 0.012f, w},
                  (i + row) % 2 ? paint : dark);
}

// The start tree between the lanes: a post with the staging lamps and three ambers over the green.
void StartTree(GameObject* parent, const StripLook& look) {
    GameObject* tree = GameObject::Create("StartTree", parent);
    tree->transform()->SetLocalPosition({0, 0, 5.5f});
    auto metal = Lit(Color{0.18f, 0.18f, 0.2f, 1});
    Block("Post", tree, {0, 1.2f, 0}, {0.22f, 2.4f, 0.22f}, metal);
    Block("Head", tree, {0, 2.45f, 0}, {1.1f, 2.0f, 0.3f}, Lit(Color{0.08f, 0.08f, 0.09f, 1}));
    const Color lamps[] = {{1, 1, 0.85f, 1},    {1, 1, 0.85f, 1},    {1, 0.65f, 0.1f, 1},
                           {1, 0.65f, 0.1f, 1}, {1, 0.65f, 0.1f, 1}, {0.2f, 1, 0.35f, 1}};
    // Six rows step down from 3.25 to 1.75, inside the head's 1.45 to 3.45, and stand proud of the
    // face turned to the start.
    for (int row = 0; row < 6; ++row)
        for (float x : {-0.28f, 0.28f})
            Block("TreeLamp", tree, {x, 3.25f - row * 0.3f, -0.17f}, {0.2f, 0.2f, 0.05f}, Glow(lamps[row]));
    Block("Base", tree, {0, 0.08f, 0}, {0.8f, 0.16f, 0.8f}, Lit(look.gantryFrame));
}

// Boards beside the lanes every hundred metres and at the eighth mile, with coloured bars counting up.
void DistanceBoards(GameObject* parent, const StripLook& look) {
    auto board = Lit(Color{0.92f, 0.92f, 0.9f, 1});
    auto bar = Glow(look.gantryLamp);
    auto post = Lit(Color{0.3f, 0.3f, 0.32f, 1});
    const float at[] = {100, 201, 300};
    for (int i = 0; i < 3; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            GameObject* b = GameObject::Create("DistanceBoard", parent);
            b->transform()->SetLocalPosition({side * 7.4f, 0, at[i]});
            Block("Post", b, {0, 0.9f, 0}, {0.12f, 1.8f, 0.12f}, post);
            Block("Board", b, {0, 2.1f, 0}, {1.4f, 0.9f, 0.08f}, board);
            // The bar count is the board's index plus one: one at 100 m, two at 201, three at 300.
            for (int k = 0; k <= i; ++k) Block("Bar", b, {-0.4f + k * 0.4f, 2.1f, -0.05f}, {0.22f, 0.6f, 0.02f}, bar);
        }
    }
}

void FinishGantry(GameObject* parent, const StripLook& look) {
    auto m = Lit(look.gantryFrame);
    const float span = 14;
    for (float x : {-span * 0.5f, span * 0.5f}) Block("GantryPost", parent, {x, 3.2f, kFinishZ}, {0.5f, 6.4f, 0.5f}, m);
    Block("GantryBeam", parent, {0, 6.6f, kFinishZ}, {span + 0.5f, 0.9f, 0.6f}, m);
    GameObject* banner =
        Block("FinishBanner", parent, {0, 6.6f, kFinishZ - 0.32f}, {span - 1.5f, 0.6f, 0.05f}, Glow(look.gantryLamp));
    Lamp(banner, look.gantryLamp, 1.2f, 18);
    // A chequered band under the beam, seen from the whole strip.
    auto white = Glow(Color{0.95f, 0.95f, 0.95f, 1}), black = Lit(Color{0.04f, 0.04f, 0.04f, 1});
    // The upper row's top edge is at 6.135, just below the beam's underside at 6.15.
    for (int i = 0; i < 24; ++i)
        for (int row = 0; row < 2; ++row)
            Block("Chequer", parent, {-span * 0.5f + 0.55f + i * 0.54f, 6.0f - row * 0.27f, kFinishZ - 0.32f},
                  {0.54f, 0.27f, 0.04f}, (i + row) % 2 ? white : black);
}

}  // namespace

std::shared_ptr<Material> Lit(Color c) { return Material::Create(ShaderKind::Lit, c); }

std::shared_ptr<Material> Glow(Color c) { return Material::Create(ShaderKind::Unlit, c); }

// The size goes into the mesh, not the transform's scale, so children hung on the block are not
// stretched.
GameObject* Block(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, std::shared_ptr<Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    AddMeshRenderer(o, Mesh::Create(meshgen::Box(size)), std::move(m));
    return o;
}

// `base` is the foot of the pole. The cylinder is centred on its origin, hence the lift by half
// the height.
GameObject* Pole(const std::string& name, GameObject* parent, Vector3 base, float height, float radius,
                 std::shared_ptr<Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition({base.x, base.y + height * 0.5f, base.z});
    AddMeshRenderer(o, Mesh::Create(meshgen::Cylinder(radius, height, 10)), std::move(m));
    return o;
}

void Lamp(GameObject* o, Color color, float intensity, float range) {
    auto* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
}

DragRace BuildStrip(const StripLook& look) {
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyHorizonColor = look.skyHorizon;
    RenderSettings::ambientLight = look.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogColor = look.fog;
    RenderSettings::fogDensity = look.fogDensity;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(look.sunEuler);
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = look.sunColor;
    l->intensity = look.sunIntensity;

    GameObject* world = GameObject::Create("Strip");
    Lanes(world, look);
    StartTree(world, look);
    DistanceBoards(world, look);
    FinishGantry(world, look);
    // Calling an empty std::function throws, so a look without surroundings is skipped here.
    if (look.surroundings) look.surroundings(world);

    EnsureAdObject();
    EnsureRewardSystem();
    DragStripPlan strip;
    strip.sceneName = look.sceneName;
    strip.sky = look.sky;
    strip.displayName = look.displayName;
    strip.laneX = kLaneX;
    strip.finishZ = kFinishZ;
    DragRace race = BuildDragRace(strip);
    PauseMenuOptions pause;
    pause.button = ui::At(236, 24, 56, 56);  // beside the race clock, clear of the speed and the rival
    // The pause menu hangs on the race's HUD and canvas, so it can only be built after
    // BuildDragRace.
    BuildPauseMenu(race.hud, race.canvas, pause);
    return race;
}

}  // namespace sl::dragstrip
