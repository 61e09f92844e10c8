/*
 * Passes a click on to the player's car and then keeps the button disabled through the Rest
 * sequence, which Start also runs.
 */
#include "track/car_reset.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace sl {

void CarReset::Start() {
    PlayerCar = FindWithTag("Player");
    StartSequence("Rest", Rest());
}

void CarReset::OnClick() {
    if (auto* button = GetComponent<Button>(); button && !button->isEnabled) return;
    if (PlayerCar) PlayerCar->SendMessage("ResetCar");
    // The earlier rest has to end first, or its pending wake-up could enable the button before the
    // new rest is over.
    StopSequence("Rest");
    StartSequence("Rest", Rest());
}

Sequence CarReset::Rest() {
    if (auto* button = GetComponent<Button>()) button->isEnabled = false;
    co_await Wait(kRestSeconds);
    if (auto* button = GetComponent<Button>()) button->isEnabled = true;
}

SL_REGISTER(CarReset)
void CarReset::Reflect(ClassInfo<CarReset>& c) {
    c.Name("CarReset").Field("PlayerCar", &CarReset::PlayerCar).Message("OnClick", &CarReset::OnClick);
}

}  // namespace sl
