#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

namespace sl {

// A street race's progress in percent, from the waypoints passed on the player's car.
class PercentageCalculate : public Component {
    SL_COMPONENT(PercentageCalculate)
public:
    int myWayPoint = 0;  // pushed every frame by the car's recovery component
    float Percentage = 0.0f;
    int TotalWayPoints = 0;  // the waypoints of one lap
    Ref<Label> PCLabel;

    void Update() override;
};

}  // namespace sl
