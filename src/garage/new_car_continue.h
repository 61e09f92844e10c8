#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

// The continue buttons after a build: the new-car panel's (isReveal) starts the reveal; the reveal's
// own flies the camera to the car and opens its customization screen.
class NewCarContinue : public Component {
    SL_COMPONENT(NewCarContinue)
public:
    Ref<GameObject> CarsMain;
    Ref<GameObject> NewCarsMain;
    Ref<GameObject> GarageAlpha;
    Ref<GameObject> TopBar;
    Ref<GameObject> CarReveal;
    bool isReveal = false;
    Ref<GameObject> CustomizationMain;

    Sequence OnClick();
};

}  // namespace sl
