#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

// The garage's car models, one per car index, and the car on display, which every shop works on.
class CarManager : public Component {
    SL_COMPONENT(CarManager)
public:
    std::vector<Ref<GameObject>> Cars;
    int CarIndex = 0;
    std::vector<std::string> CarNames;

    // Shows the model at CarIndex alone.
    void ShowCar();
    void HideCar();
    // The model of the car on display, or null.
    GameObject* CurrentCar() const;
    // The name of the car on display, or empty when CarIndex is outside the list.
    std::string CurrentName() const;
};

}  // namespace sl
