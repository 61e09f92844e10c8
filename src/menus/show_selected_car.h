#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class CarManager;

// On the main menu: each time it opens, the turntable shows the car chosen for racing (the starter
// car before any is chosen), so the garage is never an empty bay behind its menus.
class ShowSelectedCar : public Component {
    SL_COMPONENT(ShowSelectedCar)
public:
    Ref<CarManager> carManager;

    void OnEnable() override;
};

}  // namespace sl
