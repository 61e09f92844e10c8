/*
 * Forwards a click on a quality button to the shared panel after the press effect's wait: OnClick
 * starts the Press coroutine, which hands over this button's index and setting name.
 */
#include "menus/change_quality.h"

#include "fx/press_effect.h"
#include "menus/get_set_quality.h"
#include "platform/core/reflection.h"

namespace sl {

void ChangeQuality::OnClick() { StartSequence("Press", Press()); }

Sequence ChangeQuality::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // Without a panel the click only shows the effect.
    if (getSet) getSet->ChangeQuality(myIndex, mySetting);
}

SL_REGISTER(ChangeQuality)
void ChangeQuality::Reflect(ClassInfo<ChangeQuality>& c) {
    using T = ChangeQuality;
    c.Name("ChangeQuality")
        .Field("myIndex", &T::myIndex)
        .Field("mySetting", &T::mySetting)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("getSet", &T::getSet)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
