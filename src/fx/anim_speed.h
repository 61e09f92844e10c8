#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

// Plays an object's entry clip after a delay each time it is enabled, and dismisses the object by
// playing the clip backwards, four times as fast, and then switching the object off.
class AnimSpeed : public Component {
    SL_COMPONENT(AnimSpeed)
public:
    std::string Anim;
    float Speed = 1;
    float myDelay = 0;
    bool SelfOff = false;
    float RevSpeed = 4;
    bool StopBackButton = false;
    Ref<GameObject> BackButton_;

    void OnEnable() override;
    Sequence AnimateNow();
    void ReverseAnim();

private:
    Sequence Dismiss();
};

}  // namespace sl
