#include "platform/vehicle/street_car.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"

namespace sl {

namespace {

struct CarMeshes {
    std::shared_ptr<Mesh> body, cabin, wheel, rim, lamp;
    std::shared_ptr<Material> glass, tyre, rimMetal, headlamp, taillamp;
};

const CarMeshes& Meshes() {
    static const CarMeshes m = [] {
        CarMeshes c;
        c.body = Mesh::Create(meshgen::RoundedBox({1.86f, 0.62f, 4.3f}, 0.16f));
        c.cabin = Mesh::Create(meshgen::RoundedBox({1.6f, 0.5f, 2.1f}, 0.18f));
        c.wheel = Mesh::Create(meshgen::Wheel(0.34f, 0.26f, 0.22f));
        c.rim = Mesh::Create(meshgen::Rim(0.22f, 0.24f, 5));
        c.lamp = Mesh::Create(meshgen::Box({0.42f, 0.12f, 0.05f}));
        c.glass = Material::Create(ShaderKind::Lit, {0.08f, 0.1f, 0.13f, 1});
        c.glass->SetFloat("_Glossiness", 0.9f);
        c.tyre = Material::Create(ShaderKind::Lit, {0.06f, 0.06f, 0.06f, 1});
        c.rimMetal = Material::Create(ShaderKind::Rim, {0.75f, 0.76f, 0.78f, 1});
        c.headlamp = Material::Create(ShaderKind::Unlit, {1.0f, 0.97f, 0.85f, 1});
        c.taillamp = Material::Create(ShaderKind::Unlit, {0.9f, 0.05f, 0.05f, 1});
        return c;
    }();
    return m;
}

void AddVisuals(GameObject* root, GameObject* body, const StreetCarSpec& spec) {
    const CarMeshes& m = Meshes();
    auto paint = Material::Create(ShaderKind::CarPaint, spec.paint);
    paint->SetFloat("_RefIntensity", 0.6f);
    AddMeshRenderer(body, m.body, paint);
    GameObject* cabin = GameObject::Create("Cabin", body);
    cabin->transform()->SetLocalPosition({0, 0.5f, -0.25f});
    AddMeshRenderer(cabin, m.cabin, m.glass);
    for (float x : {-0.62f, 0.62f}) {
        GameObject* head = GameObject::Create("Headlamp", body);
        head->transform()->SetLocalPosition({x, 0.08f, 2.15f});
        AddMeshRenderer(head, m.lamp, m.headlamp);
        GameObject* tail = GameObject::Create("Taillamp", body);
        tail->transform()->SetLocalPosition({x, 0.12f, -2.15f});
        AddMeshRenderer(tail, m.lamp, m.taillamp);
    }
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        GameObject* wheel = root->transform()->Find(name)->gameObject();
        AddMeshRenderer(wheel, m.wheel, m.tyre);
        GameObject* rim = GameObject::Create("Rim", wheel);
        // Rims face outwards on both sides of the car.
        const bool left = name[7] == 'L';
        rim->transform()->SetLocalRotation(Quaternion::AngleAxis(left ? 180.0f : 0.0f, Vector3::Up()));
        AddMeshRenderer(rim, m.rim, m.rimMetal);
    }
}

}  // namespace

GameObject* BuildStreetCar(const StreetCarSpec& spec, GameObject* parent) {
    GameObject* root = GameObject::Create(spec.name, parent);
    root->SetTag(spec.rootTag);
    root->transform()->SetPosition(spec.position);
    root->transform()->SetRotation(spec.rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = spec.mass;
    rb->centerOfMass = {0, 0.42f, 0.05f};
    rb->angularDrag = 0.3f;

    GameObject* body = GameObject::Create("Body", root);
    body->SetTag(spec.bodyTag);
    body->transform()->SetLocalPosition({0, 0.78f, 0});
    auto* shell = body->AddComponent<Collider>();
    shell->SetBox({1.86f, 0.62f, 4.3f});
    shell->layer = spec.layer;
    shell->friction = 0.3f;
    // The cabin, so that a roll lands on the roof rather than through it.
    auto* roof = body->AddComponent<Collider>();
    roof->SetBox({1.5f, 0.45f, 2.0f}, {0, 0.5f, -0.25f});
    roof->layer = spec.layer;
    roof->friction = 0.3f;

    auto* car = root->AddComponent<CarController>();
    car->maxSpeed = spec.maxSpeed;
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        GameObject* w = GameObject::Create(name, root);
        const bool front = name[6] == 'F', left = name[7] == 'L';
        w->transform()->SetLocalPosition({left ? -car->halfTrack : car->halfTrack, car->wheelRadius, front ? car->frontAxle : car->rearAxle});
    }
    if (spec.aiDriven) root->AddComponent<AiDriver>();
    if (spec.visuals) AddVisuals(root, body, spec);
    return root;
}

}  // namespace sl
