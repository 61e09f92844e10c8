#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class GameObject;

// Brings the patrolling police cars out 5 s after the race scene opens. Deliveries have none of them:
// there the police come only from the chasers parked along the road.
class EnableChaser : public Component {
    SL_COMPONENT(EnableChaser)
public:
    std::vector<Ref<GameObject>> myCops;

    static constexpr float kDelay = 5.0f;

    void Start() override;

private:
    Sequence ReleaseCops();
};

}  // namespace sl
