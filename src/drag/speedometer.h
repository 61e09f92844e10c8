#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class Label;
class FF_DragCarController;

// The drag race's speed read-out: the player's car's road speed in km/h, or in mph where the player's
// country measures roads in miles.
class Speedometer : public Component {
    SL_COMPONENT(Speedometer)
public:
    bool useMiles = false;
    Ref<Label> SpeedLabel;
    Ref<Label> UnitLabel;
    Ref<FF_DragCarController> Player;  // the object tagged "Player", found when first run

    // A speed of `metresPerSecond` as the read-out shows it, rounded to a whole number.
    static int Reading(float metresPerSecond, bool miles);
    void ShowUnit();

    void Start() override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace sl
