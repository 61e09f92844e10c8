/*
 * Answers a button press by running a sequence that plays the press effect, waits for the time the
 * effect reports and then switches the menu object on.
 */
#include "career/show_rewarded_pop_up.h"

#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "platform/core/reflection.h"

namespace sl {

// Returns at once; the waiting happens in Press.
void ShowRewardedPopUp::OnClick() { StartSequence("Press", Press()); }

Sequence ShowRewardedPopUp::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    fx::SetActive(RewardedMenu, true);
}

SL_REGISTER(ShowRewardedPopUp)
void ShowRewardedPopUp::Reflect(ClassInfo<ShowRewardedPopUp>& c) {
    c.Name("ShowRewardedPopUp")
        .Field("RewardedMenu", &ShowRewardedPopUp::RewardedMenu)
        .Field("ButtonEffect", &ShowRewardedPopUp::ButtonEffect)
        .Message("OnClick", &ShowRewardedPopUp::OnClick);
}

}  // namespace sl
