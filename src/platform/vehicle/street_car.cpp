#include "platform/vehicle/street_car.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/car_model.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"

namespace sl {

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
    // One box up to the roof: a trigger sees the car as one collider, and a roll lands on the roof.
    auto* shell = body->AddComponent<Collider>();
    shell->SetBox({1.86f, 1.0f, 4.3f}, {0, 0.19f, 0});
    shell->layer = spec.layer;
    shell->friction = 0.3f;

    CarModel model;
    if (spec.visuals) {
        CarModelStyle style;
        style.paint = spec.paint;
        model = BuildCarModel("Model", root, style);
    }
    auto* car = root->AddComponent<CarController>();
    car->maxSpeed = spec.maxSpeed;
    // The wheels sit where the model has them.
    car->frontAxle = 1.29f;
    car->rearAxle = -1.29f;
    car->halfTrack = 0.82f;
    if (spec.visuals) car->SetWheelObjects(model.wheels);
    if (spec.aiDriven) root->AddComponent<AiDriver>();
    return root;
}

}  // namespace sl
