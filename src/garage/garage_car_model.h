#pragma once

#include "platform/render/car_model.h"

#include <string>

namespace sl {

class CarCustomizationData;
class GameObject;
struct RosterCar;

namespace garage {

// Where a car model is shown: it decides how its customization record reads the look.
enum class CarRole {
    Garage,    // the player's stored look, with the wallet at hand
    Player,    // a race scene's model of the player's car
    Opponent,  // a race opponent: a random look
};

// The body proportions of the car's kind ("hatch", "super", ...) in its stock paint.
CarModelStyle StyleFor(const RosterCar& car);

struct CustomCar {
    CarModel model;
    CarCustomizationData* look = nullptr;
};

// A car model with every part design of its look fitted on the body's mounts, the factory ones
// shown, and its customization record on the model's root object `name` under `parent`.
CustomCar BuildCustomCarModel(const RosterCar& car, GameObject* parent, CarRole role,
                              const std::string& name = "Model");

// The garage's model of a car: "Car_" + its name, inactive until the car manager shows it.
GameObject* BuildGarageCar(const RosterCar& car, GameObject* parent);

}  // namespace garage
}  // namespace sl
