/*
 * Counts the player's shifts and passes each new gear to the meter, not to the car. The count is
 * separate from the car's own currentgear. Each accepted click also starts a short dead time.
 */
#include "drag/ff_shift_gear.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/meter_script.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace sl {

void FF_ShiftGear::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
}

void FF_ShiftGear::OnClick() {
    // With the defaults the count runs from 1 to 5, so four shifts are accepted and later clicks
    // do nothing.
    if (!Player || !Player->move || Notclicable || currentGear >= MaxGears) return;
    currentGear += 1;
    if (myMeter) myMeter->ShiftNow(currentGear);
    StartSequence(DeadTime());
    fx::PlayClip(fx::MainCameraObject(), "CamStartFOV", 2.0f, 1);
}

Sequence FF_ShiftGear::DeadTime() {
    auto* button = GetComponent<Button>();
    // Touches stay off for shiftDelay seconds, which keeps a double tap from shifting twice.
    if (button) button->touchEnabled = false;
    co_await Wait(shiftDelay);
    if (button) button->touchEnabled = true;
}

SL_REGISTER(FF_ShiftGear)
void FF_ShiftGear::Reflect(ClassInfo<FF_ShiftGear>& c) {
    using T = FF_ShiftGear;
    c.Name("FF_ShiftGear")
        .Field("currentGear", &T::currentGear)
        .Field("myMeter", &T::myMeter)
        .Field("shiftDelay", &T::shiftDelay)
        .Field("MaxGears", &T::MaxGears)
        .Field("Player", &T::Player)
        .Field("Notclicable", &T::Notclicable)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
