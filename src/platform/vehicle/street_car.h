#pragma once

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/render/car_model.h"

#include <functional>
#include <string>

namespace sl {

class GameObject;
class CarController;

// What a street car is made of, for scenes, tests and benchmarks that need one.
struct StreetCarOptions {
    std::string name = "Car";
    std::string rootTag = "Untagged";  // "Player", "Enemy"...
    std::string bodyTag = "Untagged";  // the body shell's tag, what triggers see ("PlayerCar"...)
    Vector3 position;
    Quaternion rotation;
    Layer layer = Layer::Racer;
    float mass = 1250.0f;
    float maxSpeed = 200.0f;
    Color paint{0.8f, 0.1f, 0.1f, 1.0f};
    bool visuals = true;    // body panels, glass and wheels for the renderer
    bool aiDriven = false;  // adds an AiDriver
    // Builds the visual model under the root (a game's own fitted car); none: the stock model in
    // `paint`. Its wheels are the ones the controller turns.
    std::function<CarModel(GameObject* root)> model;
};

// Builds the car: the root (Rigidbody, CarController, AiDriver when asked) with the body shell's
// collider on the child "Body" and the four wheel objects. Returns the root.
GameObject* BuildStreetCar(const StreetCarOptions& desc, GameObject* parent = nullptr);

}  // namespace sl
