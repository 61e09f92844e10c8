/*
 * Plays a camera clip for an upshift click and counts it, once Start has found the player's car by
 * its tag. A click does nothing without that car, while its move is false, or while the
 * FF_ShiftGear beside it is blocked.
 */
#include "drag/gear_effect.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/ff_shift_gear.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

namespace sl {

void GearEffect::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
}

void GearEffect::OnClick() {
    auto* shift = GetComponent<FF_ShiftGear>();
    if (!Player || !Player->move || (shift && shift->Notclicable) || currentgear >= maxGear) return;
    if (CamTarget && !anims.empty()) fx::PlayClip(CamTarget->gameObject(), anims[0], speed, 1);
    // The click counts even when no clip can play; with maxGear at 4, a fifth is ignored.
    currentgear += 1;
}

SL_REGISTER(GearEffect)
void GearEffect::Reflect(ClassInfo<GearEffect>& c) {
    using T = GearEffect;
    c.Name("GearEffect")
        .Field("CamTarget", &T::CamTarget)
        .Field("maxGear", &T::maxGear)
        .Field("currentgear", &T::currentgear)
        .Field("speed", &T::speed)
        .Field("anims", &T::anims)
        .Field("Player", &T::Player)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
