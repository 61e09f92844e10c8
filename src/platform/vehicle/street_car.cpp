#include "platform/vehicle/street_car.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/car_model.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"

namespace sl {

GameObject* BuildStreetCar(const StreetCarOptions& desc, GameObject* parent) {
    GameObject* root = GameObject::Create(desc.name, parent);
    root->SetTag(desc.rootTag);
    root->transform()->SetPosition(desc.position);
    root->transform()->SetRotation(desc.rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = desc.mass;
    rb->centerOfMass = {0, 0.42f, 0.05f};
    rb->angularDrag = 0.3f;

    GameObject* body = GameObject::Create("Body", root);
    body->SetTag(desc.bodyTag);
    body->transform()->SetLocalPosition({0, 0.78f, 0});
    // One box up to the roof: a trigger sees the car as one collider, and a roll lands on the roof.
    auto* shell = body->AddComponent<Collider>();
    shell->SetBox({1.86f, 1.0f, 4.3f}, {0, 0.19f, 0});
    shell->layer = desc.layer;
    shell->friction = 0.3f;

    CarModel model;
    if (desc.visuals && desc.model) {
        model = desc.model(root);
    } else if (desc.visuals) {
        CarModelStyle style;
        style.paint = desc.paint;
        model = BuildCarModel("Model", root, style);
    }
    auto* car = root->AddComponent<CarController>();
    car->maxSpeed = desc.maxSpeed;
    // The wheels sit where the model has them.
    car->frontAxle = 1.29f;
    car->rearAxle = -1.29f;
    car->halfTrack = 0.82f;
    if (desc.visuals) car->SetWheelObjects(model.wheels);
    if (desc.aiDriven) root->AddComponent<AiDriver>();
    return root;
}

}  // namespace sl
