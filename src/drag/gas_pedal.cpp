#include "drag/gas_pedal.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/meter_script.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

namespace sl {

void GasPedal::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
    StartSequence(EngineBlip());
}

// A short rev when the race screen comes up.
Sequence GasPedal::EngineBlip() {
    if (myMeter) {
        myMeter->padelShift = true;
        myMeter->isAccel = true;
    }
    co_await Wait(0.2f);
    // A pedal pressed during the blip (or a key held through the cut-scene) is still held: it keeps
    // the engine revving.
    if (myMeter && !pressing) {
        myMeter->padelShift = false;
        myMeter->isAccel = false;
        myMeter->isTriggered = false;
    }
}

void GasPedal::OnPress(bool isPressed) {
    GameObject* body = Player ? Player->Anim.Get() : nullptr;
    pressing = isPressed;
    if (isPressed) {
        once = true;
        if (myMeter) {
            myMeter->padelShift = true;
            myMeter->isAccel = true;
        }
        // The body squats from wherever its release left it.
        fx::SetClipSpeed(body, "CarStart", 3.0f);
    } else {
        if (myMeter) {
            myMeter->isTriggered = false;
            myMeter->padelShift = false;
            myMeter->isAccel = false;
        }
        fx::SetClipTime(body, "CarStart", 1.0f, -3.0f);
    }
    fx::PlayClip(body, "CarStart");
}

void GasPedal::NoPress() { pressing = false; }

SL_REGISTER(GasPedal)
void GasPedal::Reflect(ClassInfo<GasPedal>& c) {
    using T = GasPedal;
    c.Name("GasPedal")
        .Field("pressing", &T::pressing)
        .Field("once", &T::once)
        .Field("myMeter", &T::myMeter)
        .Field("Player", &T::Player)
        .Message("OnPress", &T::OnPress)
        .Message("NoPress", &T::NoPress);
}

}  // namespace sl
