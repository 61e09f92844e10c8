#include "scenes/garage_room.h"

#include "fx/material_effects.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "scenes/garage_camera.h"
#include "scenes/garage_effects.h"

#include <cmath>
#include <memory>

namespace sl {
namespace {

using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr Lit(Color c, float gloss = 0.2f) {
    auto m = Material::Create(ShaderKind::Lit, c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

MaterialPtr Glow(Color c) { return Material::Create(ShaderKind::Unlit, c); }

Light* PointLight(GameObject* obj, Color color, float intensity, float range) {
    auto* l = obj->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

// Room: 22 m wide (x), 18 m deep (z), 6 m high; the bay in the middle, the door behind the camera.
constexpr float kHalfWidth = 11, kHalfDepth = 9, kHeight = 6;

void Floor(GameObject* room) {
    auto floor = Lit(Color(0.5f, 0.52f, 0.56f), 0.75f);
    floor->SetTexture("_MainTex", Texture::FromImage(
                                      texgen::Grid(256, 2, {0.11f, 0.115f, 0.13f, 1}, {0.2f, 0.21f, 0.24f, 1}, 0.02f)));
    // Tiles, so that each one is lit by the lamps near it.
    MeshData tile = meshgen::Plane(5.5f, 4.5f, 1.0f);
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z)
            CreateMeshObject("FloorTile", room, tile, floor,
                             {-kHalfWidth + 2.75f + 5.5f * static_cast<float>(x), 0,
                              -kHalfDepth + 2.25f + 4.5f * static_cast<float>(z)});
    // Yellow bay lines around the turntable.
    auto paint = Lit(Color(0.95f, 0.72f, 0.1f), 0.3f);
    for (float side : {-1.0f, 1.0f}) {
        CreateMeshObject("BayLine", room, meshgen::Box({0.12f, 0.01f, 9.0f}), paint, {side * 4.2f, 0.005f, 0});
        CreateMeshObject("BayLine", room, meshgen::Box({8.5f, 0.01f, 0.12f}), paint, {0, 0.005f, side * 4.5f});
    }
}

void Walls(GameObject* room) {
    auto wall = Lit(Color(0.16f, 0.17f, 0.2f), 0.1f);
    auto panel = Lit(Color(0.21f, 0.22f, 0.26f), 0.25f);
    auto trim = Lit(Color(0.8f, 0.3f, 0.05f), 0.4f);
    // Back wall with ribbed panels, side walls, ceiling.
    CreateMeshObject("BackWall", room, meshgen::Box({kHalfWidth * 2, kHeight, 0.3f}), wall,
                     {0, kHeight / 2, -kHalfDepth});
    for (int i = 0; i < 10; ++i)
        CreateMeshObject("WallPanel", room, meshgen::Box({1.9f, 3.2f, 0.08f}), panel,
                         {-kHalfWidth + 1.2f + 2.2f * static_cast<float>(i), 2.3f, -kHalfDepth + 0.18f});
    CreateMeshObject("WallStripe", room, meshgen::Box({kHalfWidth * 2, 0.18f, 0.06f}), trim,
                     {0, 4.25f, -kHalfDepth + 0.2f});
    // A neon band over the stripe whose lights run along the wall.
    auto neon = Glow(Color(1.0f, 0.62f, 0.3f));
    neon->SetTexture("_MainTex", Texture::FromImage(
                                     texgen::LightStrip(128, 8, {0.08f, 0.03f, 0.02f, 1}, {1, 0.75f, 0.4f, 1}, 6, 5)));
    neon->SetTextureScale("_MainTex", {3, 1});
    GameObject* band = CreateMeshObject("NeonBand", room, meshgen::Box({kHalfWidth * 2 - 2, 0.12f, 0.04f}), neon,
                                        {0, 4.55f, -kHalfDepth + 0.2f});
    auto* run = band->AddComponent<AnimatedUVs>();
    run->material = neon;
    run->textureName = "_MainTex";
    run->uvAnimationRate = {0.12f, 0};
    for (float side : {-1.0f, 1.0f}) {
        CreateMeshObject("SideWall", room, meshgen::Box({0.3f, kHeight, kHalfDepth * 2}), wall,
                         {side * kHalfWidth, kHeight / 2, 0});
        CreateMeshObject("SideStripe", room, meshgen::Box({0.06f, 0.18f, kHalfDepth * 2}), trim,
                         {side * (kHalfWidth - 0.2f), 4.25f, 0});
    }
    CreateMeshObject("Ceiling", room, meshgen::Box({kHalfWidth * 2, 0.2f, kHalfDepth * 2}), wall, {0, kHeight, 0});
    // The roller door behind the camera, slats catching the light.
    auto slat = Lit(Color(0.36f, 0.37f, 0.4f), 0.45f);
    for (int i = 0; i < 14; ++i)
        CreateMeshObject("DoorSlat", room, meshgen::Box({8.0f, 0.3f, 0.1f}), slat,
                         {-1.0f, 0.2f + 0.32f * static_cast<float>(i), kHalfDepth - 0.1f});
    CreateMeshObject("FrontWall", room, meshgen::Box({kHalfWidth * 2, kHeight, 0.3f}), wall,
                     {0, kHeight / 2, kHalfDepth + 0.05f});
}

// The turntable: a dark plinth with a glowing ring that breathes.
GameObject* Turntable(GameObject* room) {
    auto plinth = Material::Create(ShaderKind::Rim, Color(0.14f, 0.14f, 0.16f));
    GameObject* table = CreateMeshObject("Turntable", room, meshgen::Cylinder(3.2f, 0.14f, 64), plinth, {0, 0.07f, 0});
    auto ring = Glow(Color(1.0f, 0.45f, 0.05f));
    GameObject* ringObj =
        CreateMeshObject("TurntableRing", room, meshgen::Cylinder(3.28f, 0.05f, 64), ring, {0, 0.03f, 0});
    AnimationClip pulse("RingPulse", 3.0f, WrapMode::PingPong);
    pulse.Track("", "MeshRenderer.color", Interpolation::Smooth)
        .Key(0.0f, Color(1.0f, 0.45f, 0.05f))
        .Key(3.0f, Color(1.0f, 0.75f, 0.3f));
    auto* anim = ringObj->AddComponent<Animation>();
    anim->AddClip(std::move(pulse));
    anim->clip = "RingPulse";
    return table;
}

// A rig of light bars over the bay and lamps along the walls.
void Lights(GameObject* room) {
    auto bar = Glow(Color(1.0f, 0.97f, 0.92f));
    auto housing = Lit(Color(0.08f, 0.08f, 0.09f), 0.3f);
    // Turned square to the overview camera, so the bars read as a rig over the car rather than as
    // posts seen end on.
    GameObject* rig = GameObject::Create("LightRig", room);
    rig->transform()->SetLocalEulerAngles({0, -56, 0});
    for (int i = 0; i < 3; ++i) {
        float z = -2.4f + 2.4f * static_cast<float>(i);
        CreateMeshObject("LightHousing", rig, meshgen::Box({5.4f, 0.12f, 0.34f}), housing, {0, 4.6f, z});
        GameObject* tube = CreateMeshObject("LightBar", rig, meshgen::Box({5.2f, 0.05f, 0.22f}), bar, {0, 4.52f, z});
        PointLight(tube, Color(1.0f, 0.96f, 0.9f), 1.35f, 9.0f);
    }
    // Light strips along the side walls, for the reflections on the flanks.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* strip = CreateMeshObject("BayStrip", room, meshgen::Box({0.08f, 0.1f, 7.0f}), bar,
                                             {side * (kHalfWidth - 0.2f), 2.6f, -1.0f});
        PointLight(strip, Color(0.85f, 0.9f, 1.0f), 0.9f, 9.0f);
    }
    // Warm lamps over the workbenches, cool ones by the door.
    const Vector3 wallLamps[] = {
        {-8, 4.4f, -8.4f}, {0, 4.4f, -8.4f}, {8, 4.4f, -8.4f}, {-10.4f, 4.4f, 2}, {10.4f, 4.4f, 2}};
    for (Vector3 at : wallLamps) {
        GameObject* lamp =
            CreateMeshObject("WallLamp", room, meshgen::Sphere(0.16f, 10), Glow({1, 0.8f, 0.55f, 1}), at);
        PointLight(lamp, Color(1.0f, 0.78f, 0.5f), 1.1f, 8.5f);
    }
    // A soft key light from above so the paint has a highlight to show.
    GameObject* sun = GameObject::Create("KeyLight", room);
    sun->transform()->SetRotation(Quaternion::Euler(62, 30, 0));
    auto* key = sun->AddComponent<Light>();
    key->color = Color(1.0f, 0.96f, 0.9f);
    key->intensity = 0.55f;
}

// Workbenches, tool cabinets, tyre stacks and a lift along the walls: what makes it a workshop.
void Props(GameObject* room) {
    auto red = Lit(Color(0.7f, 0.07f, 0.06f), 0.5f);
    auto steel = Lit(Color(0.55f, 0.56f, 0.6f), 0.6f);
    auto dark = Lit(Color(0.07f, 0.07f, 0.08f), 0.15f);
    auto wood = Lit(Color(0.35f, 0.24f, 0.15f), 0.2f);
    // Tool cabinets and a bench on the back wall.
    for (int i = 0; i < 3; ++i) {
        float x = -8.4f + 1.05f * static_cast<float>(i);
        CreateMeshObject("ToolCabinet", room, meshgen::RoundedBox({1.0f, 1.05f, 0.6f}, 0.03f, 2), red,
                         {x, 0.53f, -8.3f});
        for (int d = 0; d < 4; ++d)
            CreateMeshObject("Drawer", room, meshgen::Box({0.8f, 0.02f, 0.02f}), steel,
                             {x, 0.25f + 0.22f * static_cast<float>(d), -7.99f});
    }
    CreateMeshObject("Bench", room, meshgen::Box({3.2f, 0.08f, 0.8f}), wood, {-3.8f, 0.95f, -8.3f});
    for (float dx : {-1.5f, 1.5f})
        CreateMeshObject("BenchLeg", room, meshgen::Box({0.08f, 0.95f, 0.7f}), dark, {-3.8f + dx, 0.47f, -8.3f});
    CreateMeshObject("Pegboard", room, meshgen::Box({3.2f, 1.5f, 0.04f}), steel, {-3.8f, 2.0f, -8.6f});
    // Tyre stacks in the corner and on a rack.
    MeshData tyre = meshgen::Wheel(0.34f, 0.24f, 0.22f);
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 4; ++t) {
            GameObject* obj = CreateMeshObject(
                "Tyre", room, tyre, dark,
                {8.6f + 0.8f * static_cast<float>(s), 0.12f + 0.25f * static_cast<float>(t), -7.6f}, {0, 0, 90});
            (void)obj;
        }
    CreateMeshObject("Rack", room, meshgen::Box({0.08f, 2.6f, 3.6f}), steel, {10.5f, 1.3f, -2.5f});
    for (int t = 0; t < 4; ++t)
        CreateMeshObject("RackTyre", room, tyre, dark, {10.3f, 1.9f, -4.0f + 0.95f * static_cast<float>(t)},
                         {0, 90, 0});
    // A two-post lift on the left with its arms folded.
    auto lift = Lit(Color(0.15f, 0.32f, 0.75f), 0.45f);
    for (float z : {-2.2f, 2.2f}) {
        CreateMeshObject("LiftPost", room, meshgen::Box({0.35f, 3.6f, 0.35f}), lift, {-8.6f, 1.8f, z});
        CreateMeshObject("LiftArm", room, meshgen::Box({1.4f, 0.1f, 0.14f}), steel, {-8.0f, 0.3f, z});
    }
    // Oil drums by the door.
    auto drum = Lit(Color(0.1f, 0.35f, 0.2f), 0.5f);
    for (int i = 0; i < 3; ++i)
        CreateMeshObject("Drum", room, meshgen::Cylinder(0.3f, 0.9f, 20), drum,
                         {7.2f + 0.65f * static_cast<float>(i), 0.45f, 7.8f});
}

}  // namespace

GarageRoom BuildGarageRoom() {
    RenderSettings::ambientLight = Color(0.2f, 0.21f, 0.25f);
    RenderSettings::fog = false;
    GarageRoom g;
    GameObject* room = GameObject::Create("GarageRoom");
    Floor(room);
    Walls(room);
    Lights(room);
    Props(room);
    GameObject* table = Turntable(room);
    BuildGarageEffects(room);
    g.cars = GameObject::Create("Cars", table);
    g.cars->transform()->SetLocalPosition({0, 0.07f, 0});
    g.camTarget = GameObject::Create("Cam Target", room);
    g.camTarget->transform()->SetPosition(garagecam::kTarget);
    return g;
}

}  // namespace sl
