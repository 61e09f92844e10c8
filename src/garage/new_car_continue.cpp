/*
 * Takes the player on from a finished build through one coroutine with two paths. With isReveal
 * set it swaps the new-car panel for the reveal and ends at once; otherwise it stops the reveal,
 * plays the camera's move and opens the customization screen once that clip's length has passed.
 */
#include "garage/new_car_continue.h"

#include "fx/anim_speed.h"
#include "fx/clip_control.h"
#include "garage/menu_link.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

Sequence NewCarContinue::OnClick() {
    if (isReveal) {
        // A panel with an AnimSpeed is left to ReverseAnim and is not switched off here; one
        // without it is deactivated directly.
        if (auto* anim = NewCarsMain ? NewCarsMain->GetComponent<AnimSpeed>() : nullptr)
            anim->ReverseAnim();
        else
            fx::SetActive(NewCarsMain, false);
        fx::SetActive(GarageAlpha, false);
        fx::SetActive(CarsMain, true);
        fx::SetActive(TopBar, false);
        fx::SetActive(CarReveal, true);
        menu_link::SendToCamera("EnableCam");
        co_return;
    }
    // A continue pressed during the last cut would otherwise let the last shot start over the move to
    // the car.
    if (CarReveal) CarReveal->SendMessage("StopReveal");
    fx::SetActive(TopBar, true);
    menu_link::PlayCameraClip("CamToCar");
    // CarReveal stays active during the wait and goes only after CustomizationMain is on.
    co_await Wait(fx::ClipLength(fx::MainCameraObject(), "CamToCar"));
    fx::SetActive(CustomizationMain, true);
    fx::SetActive(CarReveal, false);
}

SL_REGISTER(NewCarContinue)
void NewCarContinue::Reflect(ClassInfo<NewCarContinue>& c) {
    using T = NewCarContinue;
    c.Name("NewCarContinue")
        .Field("CarsMain", &T::CarsMain)
        .Field("NewCarsMain", &T::NewCarsMain)
        .Field("GarageAlpha", &T::GarageAlpha)
        .Field("TopBar", &T::TopBar)
        .Field("CarReveal", &T::CarReveal)
        .Field("isReveal", &T::isReveal)
        .Field("CustomizationMain", &T::CustomizationMain)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
