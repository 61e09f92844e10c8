#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

// The variant of AnimSpeed that reverses at its own speed, can switch off a parent instead of itself
// and can skip the self-dismissal after the entry.
class NewAnimSpeed : public Component {
    SL_COMPONENT(NewAnimSpeed)
public:
    std::string Anim;
    float Speed = 1;
    float myDelay = 0;
    bool SelfOff = false;
    float RevSpeed = 1;
    bool StopBackButton = false;
    Ref<GameObject> BackButton_;
    bool HasParentOff = false;
    Ref<GameObject> Parent;
    bool StartSelfOff = false;

    void OnEnable() override;
    Sequence AnimateNow();
    void ReverseAnim();

private:
    Sequence Dismiss();
};

}  // namespace sl
