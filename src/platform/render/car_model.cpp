#include "platform/render/car_model.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

namespace sl {
namespace {

GameObject* Part(const std::string& name, GameObject* parent, const MeshData& mesh, const std::shared_ptr<Material>& mat,
                 Vector3 pos, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    AddMeshRenderer(go, Mesh::Create(mesh), mat);
    return go;
}

}  // namespace

CarModel BuildCarModel(const std::string& name, GameObject* parent, const CarModelStyle& s) {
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
    const float clearance = R * 0.55f;
    const float bodyH = (H - clearance) * 0.52f;
    const float bodyY = clearance + bodyH * 0.5f;
    const float wheelBase = L * 0.6f;

    car.body = GameObject::Create("Body", car.root);
    // Lower body: long rounded slab; the bonnet slopes slightly by a second, shorter slab.
    Part("Shell", car.body, meshgen::RoundedBox({W, bodyH, L}, bodyH * 0.38f, 4), car.bodyMaterial, {0, bodyY, 0});
    Part("Bonnet", car.body, meshgen::RoundedBox({W * 0.94f, bodyH * 0.3f, L * 0.32f}, bodyH * 0.14f, 3), car.bodyMaterial,
         {0, bodyY + bodyH * 0.42f, L * 0.3f}, {-2.5f, 0, 0});
    // Cabin: glass house with a painted roof, set back from centre.
    const float cabinH = H - (bodyY + bodyH * 0.5f);
    const float cabinL = L * 0.46f;
    const float cabinZ = -L * 0.06f;
    const float cabinY = bodyY + bodyH * 0.5f + cabinH * 0.45f;
    Part("Glass", car.body, meshgen::RoundedBox({W * 0.8f, cabinH * 0.92f, cabinL}, cabinH * 0.3f, 4), glass,
         {0, cabinY, cabinZ});
    Part("Roof", car.body, meshgen::RoundedBox({W * 0.76f, cabinH * 0.22f, cabinL * 0.72f}, cabinH * 0.1f, 3), car.bodyMaterial,
         {0, cabinY + cabinH * 0.4f, cabinZ - cabinL * 0.04f});
    // Bumpers, grille and lights.
    Part("FrontBumper", car.body, meshgen::RoundedBox({W * 1.01f, bodyH * 0.36f, 0.22f}, 0.08f, 3), trim,
         {0, clearance + bodyH * 0.2f, L * 0.5f - 0.06f});
    Part("RearBumper", car.body, meshgen::RoundedBox({W * 1.01f, bodyH * 0.36f, 0.22f}, 0.08f, 3), trim,
         {0, clearance + bodyH * 0.2f, -L * 0.5f + 0.06f});
    Part("Grille", car.body, meshgen::RoundedBox({W * 0.42f, bodyH * 0.26f, 0.05f}, 0.02f, 2), trim,
         {0, bodyY + bodyH * 0.05f, L * 0.5f + 0.005f});
    for (float side : {-1.0f, 1.0f}) {
        Part(side < 0 ? "HeadlightL" : "HeadlightR", car.body, meshgen::RoundedBox({W * 0.22f, bodyH * 0.16f, 0.06f}, 0.03f, 2),
             headlight, {side * W * 0.34f, bodyY + bodyH * 0.2f, L * 0.5f - 0.01f});
        Part(side < 0 ? "TaillightL" : "TaillightR", car.body, meshgen::RoundedBox({W * 0.26f, bodyH * 0.14f, 0.06f}, 0.03f, 2),
             taillight, {side * W * 0.33f, bodyY + bodyH * 0.22f, -L * 0.5f + 0.01f});
        Part(side < 0 ? "MirrorL" : "MirrorR", car.body, meshgen::RoundedBox({0.2f, 0.1f, 0.12f}, 0.04f, 2), car.bodyMaterial,
             {side * W * 0.5f, bodyY + bodyH * 0.5f + 0.12f, cabinZ + cabinL * 0.42f});
        Part(side < 0 ? "SkirtL" : "SkirtR", car.body, meshgen::RoundedBox({0.08f, bodyH * 0.22f, L * 0.5f}, 0.03f, 2), trim,
             {side * W * 0.5f, clearance + bodyH * 0.1f, 0});
    }
    if (s.spoiler) {
        Part("Spoiler", car.body, meshgen::RoundedBox({W * 0.86f, 0.05f, 0.32f}, 0.02f, 2), car.bodyMaterial,
             {0, bodyY + bodyH * 0.5f + 0.28f, -L * 0.45f}, {-6, 0, 0});
        for (float side : {-1.0f, 1.0f})
            Part("SpoilerStand", car.body, meshgen::Box({0.05f, 0.26f, 0.1f}), trim,
                 {side * W * 0.3f, bodyY + bodyH * 0.5f + 0.13f, -L * 0.44f});
    }

    // Wheels: tyre and rim on one object that spins about its x axis.
    MeshData tyreMesh = meshgen::Wheel(R, R * 0.68f, R * 0.68f);
    MeshData rimMesh = meshgen::Rim(R * 0.68f, R * 0.55f, s.rimSpokes);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        float z = i < 2 ? wheelBase * 0.5f : -wheelBase * 0.5f;
        GameObject* wheel = GameObject::Create(names[i], car.root);
        wheel->transform()->SetLocalPosition({side * (W * 0.5f - R * 0.3f), R, z});
        // The rim's face looks outwards on both sides.
        if (side < 0) wheel->transform()->SetLocalEulerAngles({0, 180, 0});
        GameObject* spin = GameObject::Create("Spin", wheel);
        AddMeshRenderer(spin, Mesh::Create(tyreMesh), tyre);
        Part("Rim", spin, rimMesh, car.rimMaterial, {R * 0.02f, 0, 0});
        car.wheels.push_back(wheel);
    }
    return car;
}

}  // namespace sl
