/*
 * Reverses the intro panel's animation and sends StartAnim to the starter that isDrag picks. The
 * two targets do not stand in for each other: with isDrag set and DragStarter empty, no start is
 * sent even if myStarter is set.
 */
#include "drag/race_continue.h"

#include "fx/anim_speed.h"
#include "platform/core/reflection.h"

namespace sl {

void RaceContinue::OnClick() {
    if (myMain) {
        if (auto* anim = myMain->GetComponent<AnimSpeed>()) anim->ReverseAnim();
    }
    if (isDrag) {
        if (DragStarter) DragStarter->SendMessage("StartAnim");
    } else if (myStarter) {
        myStarter->SendMessage("StartAnim");
    }
}

SL_REGISTER(RaceContinue)
void RaceContinue::Reflect(ClassInfo<RaceContinue>& c) {
    using T = RaceContinue;
    c.Name("RaceContinue")
        .Field("myStarter", &T::myStarter)
        .Field("myMain", &T::myMain)
        .Field("isDrag", &T::isDrag)
        .Field("DragStarter", &T::DragStarter)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
