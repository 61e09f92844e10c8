#include "scenes/drag_strip_common.h"

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "scenes/persistent_objects.h"

namespace sl::dragstrip {

std::shared_ptr<Material> Lit(Color c) { return Material::Create(ShaderKind::Lit, c); }

std::shared_ptr<Material> Glow(Color c) { return Material::Create(ShaderKind::Unlit, c); }

GameObject* Block(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, std::shared_ptr<Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    AddMeshRenderer(o, Mesh::Create(meshgen::Box(size)), std::move(m));
    return o;
}

void Lanes(GameObject* parent, float finishZ, float laneX, Color tarmac, Color lines) {
    const float start = -40, end = finishZ + 180;
    const float length = end - start, mid = (start + end) * 0.5f;
    const float half = laneX * 2.2f;
    Block("Tarmac", parent, {0, -0.05f, mid}, {half * 2, 0.1f, length}, Lit(tarmac));
    auto paint = Lit(lines);
    for (float x : {-half + 0.2f, half - 0.2f}) Block("EdgeLine", parent, {x, 0.006f, mid}, {0.18f, 0.01f, length}, paint);
    for (float z = start; z < end; z += 12) Block("CentreDash", parent, {0, 0.006f, z + 3}, {0.16f, 0.01f, 6}, paint);
    Block("StartLine", parent, {0, 0.007f, 2.3f}, {half * 2, 0.012f, 0.5f}, paint);
    auto dark = Lit(Color{0.05f, 0.05f, 0.05f, 1});
    const int squares = 16;
    float w = half * 2 / squares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i)
            Block("Chequer", parent, {-half + w * (i + 0.5f), 0.008f, finishZ + (row - 0.5f) * w}, {w, 0.012f, w},
                  (i + row) % 2 ? paint : dark);
}

void FinishGantry(GameObject* parent, float finishZ, Color frame, Color lamp) {
    auto m = Lit(frame);
    const float span = 14;
    for (float x : {-span * 0.5f, span * 0.5f}) Block("GantryPost", parent, {x, 3.2f, finishZ}, {0.5f, 6.4f, 0.5f}, m);
    Block("GantryBeam", parent, {0, 6.6f, finishZ}, {span + 0.5f, 0.9f, 0.6f}, m);
    Block("FinishBanner", parent, {0, 6.6f, finishZ - 0.32f}, {span - 1.5f, 0.6f, 0.05f}, Glow(lamp));
}

void Sun(Vector3 euler, Color color, float intensity) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(euler);
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = color;
    l->intensity = intensity;
}

DragRace BuildRace(const std::string& sceneName, Color sky) {
    EnsureAdObject();
    EnsureRewardSystem();
    DragStripSpec strip;
    strip.sceneName = sceneName;
    strip.sky = sky;
    DragRace race = BuildDragRace(strip);
    BuildRewardScreens();  // last, so that the timed reward's bottom bar is over the race screens
    return race;
}

}  // namespace sl::dragstrip
