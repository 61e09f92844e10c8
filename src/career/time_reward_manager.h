#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

#include <string>

namespace sl {

class GameObject;
class RewardTimer;

// The garage's view of the timed reward: the status button with its label and the running countdown.
// It connects the garage's input blocker to the persistent RewardSystem and pops the reward menu up
// on the first garage visit of a run.
class TimeRewardManager : public Component {
    SL_COMPONENT(TimeRewardManager)
public:
    Ref<RewardTimer> rewardTimer;
    Ref<GameObject> Blocker;
    Ref<Label> CheckLabel;
    Ref<Label> StatusTimerLabel;
    bool MiniTimer = false;  // the compact variant never says "CLAIM NOW"
    bool Available = false;
    std::string timer;

    void Start() override;
    void Update() override;
    // Bound to the garage's status button.
    void ShowStatus();
};

}  // namespace sl
