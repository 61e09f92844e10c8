#pragma once

#include "platform/core/component.h"

namespace sl {

// A developer's aid on a car: pressing U throws the car into the drift handling with light traction
// help for that frame; every other frame puts the racing handling back. It overrides the player's
// driving model, so no car of the game carries it; it is there for trying the drift handling.
class DriftButton_Test : public Component {
    SL_COMPONENT(DriftButton_Test)
public:
    static constexpr float kDriftTraction = 0.5f;

    void Update() override;
};

}  // namespace sl
