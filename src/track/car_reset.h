#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

// The race screen's reset button: sends "ResetCar" to the player's car, then rests for 10 seconds
// (it also rests for the first 10 seconds of the race).
class CarReset : public Component {
    SL_COMPONENT(CarReset)
public:
    Ref<GameObject> PlayerCar;
    static constexpr float kRestSeconds = 10.0f;

    void Start() override;
    void OnClick();

private:
    Sequence Rest();
};

}  // namespace sl
