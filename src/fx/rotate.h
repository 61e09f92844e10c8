#pragma once

#include "platform/core/component.h"

namespace sl {

// Spins its object about its own z axis.
class Rotate : public Component {
    SL_COMPONENT(Rotate)
public:
    float rotateZSpeed = 100;  // degrees per second
    void Update() override;
};

}  // namespace sl
