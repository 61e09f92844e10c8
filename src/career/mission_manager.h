#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

// Switches the story's mission objects on whenever the story comes up.
class MissionManager : public Component {
    SL_COMPONENT(MissionManager)
public:
    std::vector<Ref<GameObject>> MissionInUse;

    void OnEnable() override;
};

}  // namespace sl
