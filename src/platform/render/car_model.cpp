#include "platform/render/car_model.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

#include <cmath>

namespace sl {
CarModel BuildCarModel(const std::string& name, GameObject* parent, const CarModelStyle& s) {
    MeshCache shared;  // the four wheels, mirrors and lights share their meshes
    CarModel car;
    car.root = GameObject::Create(name, parent);
    car.bodyMaterial = Material::Create(ShaderKind::CarPaint, s.paint);
    car.bodyMaterial->name = name + " paint";
    car.bodyMaterial->SetFloat("_RefIntensity", 1.02f);
    car.rimMaterial = Material::Create(ShaderKind::Rim, s.rim);
    car.rimMaterial->name = name + " rims";
    auto glass = Material::Create(ShaderKind::CarPaint, s.glass);
    glass->SetFloat("_RefIntensity", 1.4f);
    auto trim = Material::Create(ShaderKind::Lit, Color(0.05f, 0.05f, 0.055f));
    trim->SetFloat("_Glossiness", 0.35f);
    auto tyre = Material::Create(ShaderKind::Lit, Color(0.07f, 0.07f, 0.075f));
    tyre->SetFloat("_Glossiness", 0.05f);
    auto headlight = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.97f, 0.88f));
    auto taillight = Material::Create(ShaderKind::Unlit, Color(0.9f, 0.04f, 0.05f));

    const float L = s.length, W = s.width, H = s.height, R = s.wheelRadius;
    const float c = R * 0.55f;               // ground clearance
    const float belt = c + (H - c) * 0.56f;  // where the glass starts
    const float hz = L * 0.5f;

    car.body = GameObject::Create("Body", car.root);
    // Body: nose, bonnet rising to the windscreen, a long flat deck, a short tail.
    std::vector<Vector2> body = {{hz - 0.18f, c},
                                 {hz, c + 0.2f},
                                 {hz - 0.06f, belt - 0.16f},
                                 {hz * 0.28f, belt},
                                 {-hz + 0.4f, belt + 0.02f},
                                 {-hz + 0.02f, belt - 0.08f},
                                 {-hz, c + 0.2f},
                                 {-hz + 0.16f, c}};
    CreateMeshObject("Shell", car.body, SharedMesh(meshgen::Prism, body, W, W * 0.93f, 0.14f, 4), car.bodyMaterial, {});
    // Glass house with a painted roof over it, narrowing towards the top.
    const float cabinFront = hz * 0.3f, cabinBack = -hz * 0.78f;
    std::vector<Vector2> glassHouse = {{cabinFront, belt - 0.02f},
                                       {cabinFront - (H - belt) * 1.6f, H - 0.02f},
                                       {cabinBack + (H - belt) * 0.9f, H - 0.03f},
                                       {cabinBack, belt - 0.02f}};
    CreateMeshObject("Glass", car.body, SharedMesh(meshgen::Prism, glassHouse, W * 0.86f, W * 0.7f, 0.06f, 3), glass,
                     {});
    std::vector<Vector2> roof = {{cabinFront - (H - belt) * 1.6f + 0.02f, H - 0.03f},
                                 {cabinFront - (H - belt) * 1.6f - 0.06f, H + 0.015f},
                                 {cabinBack + (H - belt) * 0.9f + 0.08f, H + 0.01f},
                                 {cabinBack + (H - belt) * 0.9f, H - 0.04f}};
    CreateMeshObject("Roof", car.body, SharedMesh(meshgen::Prism, roof, W * 0.72f, W * 0.68f, 0.02f, 2),
                     car.bodyMaterial, {});
    // Pillars between the side windows.
    CreateMeshObject("PillarL", car.body, SharedMesh(meshgen::Box, {0.03f, (H - belt) * 0.9f, 0.09f}), car.bodyMaterial,
                     {-W * 0.39f, (belt + H) * 0.5f, (cabinFront + cabinBack) * 0.5f - 0.1f}, {0, 0, -9});
    CreateMeshObject("PillarR", car.body, SharedMesh(meshgen::Box, {0.03f, (H - belt) * 0.9f, 0.09f}), car.bodyMaterial,
                     {W * 0.39f, (belt + H) * 0.5f, (cabinFront + cabinBack) * 0.5f - 0.1f}, {0, 0, 9});
    // Bumpers, grille and lights, and the rest a bare body leaves to its fitter.
    for (float side : {-1.0f, 1.0f}) {
        bool left = side < 0;
        CreateMeshObject(left ? "TaillightL" : "TaillightR", car.body,
                         SharedMesh(meshgen::RoundedBox, {W * 0.3f, 0.09f, 0.06f}, 0.03f, 2), taillight,
                         {side * W * 0.3f, belt - 0.12f, -hz + 0.01f});
        CreateMeshObject(left ? "MirrorL" : "MirrorR", car.body,
                         SharedMesh(meshgen::RoundedBox, {0.18f, 0.1f, 0.14f}, 0.04f, 2), car.bodyMaterial,
                         {side * W * 0.49f, belt + 0.08f, cabinFront - 0.2f});
    }
    if (!s.bareBody) {
        CreateMeshObject("FrontBumper", car.body, SharedMesh(meshgen::RoundedBox, {W * 1.0f, 0.2f, 0.2f}, 0.07f, 3),
                         trim, {0, c + 0.1f, hz - 0.1f});
        CreateMeshObject("RearBumper", car.body, SharedMesh(meshgen::RoundedBox, {W * 1.0f, 0.2f, 0.2f}, 0.07f, 3),
                         trim, {0, c + 0.1f, -hz + 0.1f});
        CreateMeshObject("Grille", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.4f, 0.12f, 0.06f}, 0.02f, 2), trim,
                         {0, c + 0.3f, hz - 0.02f});
        for (float side : {-1.0f, 1.0f}) {
            bool left = side < 0;
            CreateMeshObject(left ? "HeadlightL" : "HeadlightR", car.body,
                             SharedMesh(meshgen::RoundedBox, {W * 0.24f, 0.08f, 0.1f}, 0.03f, 2), headlight,
                             {side * W * 0.33f, belt - 0.2f, hz - 0.07f}, {-20, 0, 0});
            CreateMeshObject(left ? "SkirtL" : "SkirtR", car.body,
                             SharedMesh(meshgen::RoundedBox, {0.06f, 0.12f, L * 0.42f}, 0.03f, 2), trim,
                             {side * W * 0.5f, c + 0.05f, 0});
        }
    }
    if (s.spoiler && !s.bareBody) {
        CreateMeshObject("Spoiler", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.9f, 0.05f, 0.3f}, 0.02f, 2),
                         car.bodyMaterial, {0, belt + 0.26f, -hz + 0.2f}, {-6, 0, 0});
        for (float side : {-1.0f, 1.0f})
            CreateMeshObject("SpoilerStand", car.body, SharedMesh(meshgen::Box, {0.05f, 0.26f, 0.1f}), trim,
                             {side * W * 0.3f, belt + 0.12f, -hz + 0.22f});
    }
    const float wheelBase = L * 0.62f;
    const float tyreWidth = R * 0.68f;

    // Wheels: tyre and rim on one object that spins about its x axis.
    std::shared_ptr<Mesh> tyreMesh = SharedMesh(meshgen::Wheel, R, tyreWidth, R * 0.68f, 28);
    std::shared_ptr<Mesh> rimMesh = SharedMesh(meshgen::Rim, R * 0.68f, tyreWidth * 0.8f, s.rimSpokes);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        float z = i < 2 ? wheelBase * 0.5f : -wheelBase * 0.5f;
        GameObject* wheel = GameObject::Create(names[i], car.root);
        wheel->transform()->SetLocalPosition({side * (W * 0.5f - tyreWidth * 0.38f), R, z});
        // The rim's face looks outwards on both sides.
        if (side < 0) wheel->transform()->SetLocalEulerAngles({0, 180, 0});
        GameObject* spin = GameObject::Create("Spin", wheel);
        AddMeshRenderer(spin, tyreMesh, tyre);
        if (!s.bareBody) CreateMeshObject("Rim", spin, rimMesh, car.rimMaterial, {R * 0.02f, 0, 0});
        car.wheels.push_back(wheel);
        car.wheelSpins.push_back(spin);
    }

    CarMounts& m = car.mounts;
    const Vector3 hoodFront{0, belt - 0.16f, hz - 0.06f}, hoodBack{0, belt, hz * 0.28f};
    m.hood.center = (hoodFront + hoodBack) * 0.5f;
    m.hood.length = hoodFront.z - hoodBack.z;
    m.hood.width = W * 0.84f;
    m.hood.pitch = std::atan2(hoodBack.y - hoodFront.y, m.hood.length) * kRad2Deg;
    const float roofFront = cabinFront - (H - belt) * 1.6f, roofBack = cabinBack + (H - belt) * 0.9f;
    m.roof.center = {0, H + 0.015f, (roofFront + roofBack) * 0.5f};
    m.roof.length = roofFront - roofBack;
    m.roof.width = W * 0.68f;
    const Vector3 deckFront{0, belt + 0.02f, -hz + 0.4f}, deckBack{0, belt - 0.08f, -hz + 0.02f};
    m.deck.center = (deckFront + deckBack) * 0.5f;
    m.deck.length = deckFront.z - deckBack.z;
    m.deck.width = W * 0.86f;
    m.deck.pitch = std::atan2(deckFront.y - deckBack.y, m.deck.length) * kRad2Deg;
    m.headlightLeft = {-W * 0.33f, belt - 0.2f, hz - 0.07f};
    m.headlightRight = {W * 0.33f, belt - 0.2f, hz - 0.07f};
    m.headlightSize = {W * 0.24f, 0.08f, 0.1f};
    m.frontZ = hz;
    m.rearZ = -hz;
    m.bumperY = c + 0.1f;
    m.sillY = c + 0.05f;
    m.halfWidth = W * 0.5f;
    m.wheelRadius = R;
    m.tyreWidth = tyreWidth;
    m.wheelBase = wheelBase;
    return car;
}

}  // namespace sl
