#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class FF_DragCarController;

// The camera kick played on the chase-camera mount when the player shifts.
class GearEffect : public Component {
    SL_COMPONENT(GearEffect)
public:
    Ref<Transform> CamTarget;  // carries the animation with the kick clip
    int maxGear = 4;
    int currentgear = 0;
    float speed = 0.8f;
    std::vector<std::string> anims;  // entry 0 is played
    Ref<FF_DragCarController> Player;

    void Start() override;
    void OnClick();
};

}  // namespace sl
