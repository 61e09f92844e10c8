/*
 * Switches the garage's car models so that only the one at CarIndex shows, and answers which car
 * that is.
 */
#include "garage/car_manager.h"

#include "fx/clip_control.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

// Hiding comes first, so a CarIndex outside Cars leaves no model showing.
void CarManager::ShowCar() {
    HideCar();
    if (GameObject* car = CurrentCar()) car->SetActive(true);
}

void CarManager::HideCar() {
    for (const Ref<GameObject>& car : Cars) fx::SetActive(car, false);
}

GameObject* CarManager::CurrentCar() const {
    if (CarIndex < 0 || CarIndex >= static_cast<int>(Cars.size())) return nullptr;
    return Cars[CarIndex].Get();
}

// Checked against the size of CarNames itself, since that list can differ in length from Cars.
std::string CarManager::CurrentName() const {
    if (CarIndex < 0 || CarIndex >= static_cast<int>(CarNames.size())) return {};
    return CarNames[CarIndex];
}

SL_REGISTER(CarManager)
void CarManager::Reflect(ClassInfo<CarManager>& c) {
    using T = CarManager;
    c.Name("CarManager")
        .Field("Cars", &T::Cars)
        .Field("CarIndex", &T::CarIndex)
        .Field("CarNames", &T::CarNames)
        .Message("ShowCar", &T::ShowCar)
        .Message("HideCar", &T::HideCar);
}

}  // namespace sl
