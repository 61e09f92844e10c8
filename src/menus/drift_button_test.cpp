/*
 * Polls the U key in every update and writes the shared handling preset each time, so a preset
 * chosen elsewhere lasts only until the next update.
 */
#include "menus/drift_button_test.h"

#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace sl {

void DriftButton_Test::Update() {
    auto& settings = VehicleSettings::Instance();
    // GetKeyDown is true only in the frame the key goes down, so holding U does not keep the drift
    // preset.
    if (Input::GetKeyDown(Key::U)) {
        settings.SetHandlingPreset(HandlingPreset::Drift);
        if (auto* car = GetComponent<CarController>()) car->tractionHelperStrength = kDriftTraction;
    } else {
        settings.SetHandlingPreset(HandlingPreset::Racing);
    }
}

SL_REGISTER(DriftButton_Test)
void DriftButton_Test::Reflect(ClassInfo<DriftButton_Test>& c) { c.Name("DriftButton_Test"); }

}  // namespace sl
