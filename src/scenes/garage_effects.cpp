#include "scenes/garage_effects.h"

#include "fx/effect_textures.h"
#include "fx/material_effects.h"
#include "fx/mirror_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/texture.h"

#include <memory>
#include <string>

namespace sl {
namespace {

// A quarter of 720p: the floor blurs its reflection anyway.
constexpr int kMirrorWidth = 480, kMirrorHeight = 270;
constexpr float kTurntableTop = 0.14f;

// What lies in or under the mirror's plane: the reflection camera, below it, leaves them out.
bool UnderTheMirror(const std::string& name) {
    return name == "FloorTile" || name == "BayLine" || name == "Turntable" || name == "TurntableRing" ||
           name == "TurntableTop";
}

// The turntable's polished top shows the car, and the floor around it the room. Both take the one
// reflection about the turntable's top; the floor lies a hand's width lower, which no eye catches.
void MirrorFloor(GameObject* room) {
    std::shared_ptr<Texture> picture = Texture::RenderTarget(kMirrorWidth, kMirrorHeight);
    GameObject* table = nullptr;
    std::shared_ptr<Material> floor;
    for (MeshRenderer* r : room->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& name = r->gameObject()->Name();
        if (!UnderTheMirror(name)) continue;
        r->layer = kMirrorFloorLayer;
        if (name == "FloorTile") floor = r->material;
        if (name == "Turntable") table = r->gameObject();
    }
    if (!floor || !table) return;
    floor->SetTexture("_MirrorTex", picture);
    floor->SetFloat("_Mirror", 0.3f);
    auto top = Material::Create(ShaderKind::Lit, Color(0.1f, 0.1f, 0.12f));
    top->SetFloat("_Glossiness", 0.9f);
    top->SetTexture("_MirrorTex", picture);
    top->SetFloat("_Mirror", 0.55f);
    GameObject* disc = CreateMeshObject("TurntableTop", room, meshgen::Cylinder(3.12f, 0.004f, 64), top,
                                        {0, kTurntableTop - 0.002f + 0.003f, 0});
    disc->GetComponent<MeshRenderer>()->layer = kMirrorFloorLayer;
    GameObject* eye = GameObject::Create("FloorReflection", room);
    auto* cam = eye->AddComponent<Camera>();
    cam->targetTexture = picture;
    cam->depth = -10;  // before the main camera, which shows what it rendered
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color{0.05f, 0.05f, 0.06f, 1};
    cam->cullingMask = ~(1u << kMirrorFloorLayer);
    eye->AddComponent<MirrorCamera>()->planeHeight = kTurntableTop;
    eye->AddComponent<ReflectionCamLimiter>();
}

// A flame over the workshop's name on the right wall, in view of the main menu.
void FlameSign(GameObject* room) {
    GameObject* sign = GameObject::Create("FlameSign", room);
    sign->transform()->SetLocalPosition({10.78f, 2.75f, -6.4f});
    sign->transform()->SetLocalEulerAngles({0, 90, 0});  // facing into the room
    auto board = Material::Create(ShaderKind::Lit, Color(0.06f, 0.06f, 0.07f));
    board->SetFloat("_Glossiness", 0.6f);
    CreateMeshObject("SignBoard", sign, meshgen::Box({2.0f, 2.2f, 0.06f}), board, {0, 0, 0.04f});
    auto flame = Material::Create(ShaderKind::Unlit, Color::White());
    flame->blend = BlendMode::Additive;
    flame->SetTexture("_MainTex", Texture::FromImage(FlameSheet()));
    GameObject* quad = CreateMeshObject("Flame", sign, meshgen::Box({1.7f, 2.0f, 0.01f}), flame, {0, 0, -0.01f});
    quad->GetComponent<MeshRenderer>()->castShadows = false;
    auto* anim = quad->AddComponent<UVAnimation>();
    anim->mat = flame;
}

// The strips along the bay's side walls carry a chase of lights.
void BayChase(GameObject* room) {
    auto chase = Material::Create(ShaderKind::Unlit, Color(0.85f, 0.9f, 1.0f));
    chase->SetTexture("_MainTex",
                      Texture::FromImage(texgen::LightStrip(128, 8, {0.2f, 0.22f, 0.28f, 1}, {1, 1, 1, 1}, 8, 7)));
    chase->SetTextureScale("_MainTex", {4, 1});
    bool any = false;
    for (MeshRenderer* r : room->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->gameObject()->Name() != "BayStrip") continue;
        r->material = chase;
        any = true;
    }
    if (!any) return;
    auto* run = room->AddComponent<AnimatedUVs>();
    run->material = chase;
    run->textureName = "_MainTex";
    run->uvAnimationRate = {-0.25f, 0};
}

}  // namespace

void BuildGarageEffects(GameObject* room) {
    MirrorFloor(room);
    FlameSign(room);
    BayChase(room);
}

}  // namespace sl
