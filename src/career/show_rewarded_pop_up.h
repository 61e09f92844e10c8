#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

// The garage button that opens the rewarded-ad offers, after its press effect.
class ShowRewardedPopUp : public Component {
    SL_COMPONENT(ShowRewardedPopUp)
public:
    Ref<GameObject> RewardedMenu;
    Ref<GameObject> ButtonEffect;

    void OnClick();

private:
    Sequence Press();
};

}  // namespace sl
