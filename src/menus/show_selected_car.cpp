/*
 * Copies the stored car index into the car manager and has it show that car each time this object
 * is enabled.
 */
#include "menus/show_selected_car.h"

#include "core/profile_keys.h"
#include "garage/car_manager.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

void ShowSelectedCar::OnEnable() {
    if (!carManager) return;
    // ShowCar takes no index, so CarIndex is set before the call.
    carManager->CarIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    carManager->ShowCar();
}

SL_REGISTER(ShowSelectedCar)
void ShowSelectedCar::Reflect(ClassInfo<ShowSelectedCar>& c) {
    c.Name("ShowSelectedCar").Field("carManager", &ShowSelectedCar::carManager);
}

}  // namespace sl
