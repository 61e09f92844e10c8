#pragma once

#include "platform/core/component.h"

namespace sl {

// Clears the tags of its object's direct children the first time it is active, so that a set piece
// built from tagged parts (a parked car model) is not found as a racer.
class RemoveTags : public Component {
    SL_COMPONENT(RemoveTags)
public:
    void Awake() override;
};

}  // namespace sl
