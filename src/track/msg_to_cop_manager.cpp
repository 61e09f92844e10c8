/*
 * A car entering the trigger starts a short chain: the radio message, the chaser's wake-up and a
 * delayed removal of the object.
 */
#include "track/msg_to_cop_manager.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car_controller.h"

namespace sl {

void msgToCopManager::OnTriggerEnter(const Collider& other) {
    // The object outlives its first hit by a second, so `fired` is what stops a second entry from
    // repeating the call.
    if (other.tag() != "PlayerCar" || fired) return;
    fired = true;
    if (copManager && !Msg.empty()) copManager->SendMessage(Msg);
    if (isOnce && Chaser) {
        if (auto* car = Chaser->GetComponent<CarController>()) {
            // PoliceCar counts a car as out only when its controller is both enabled and
            // controllable.
            car->SetEnabled(true);
            car->EnableControls();
        }
    }
    StartSequence("RemoveSelf", RemoveSelf());
}

Sequence msgToCopManager::RemoveSelf() {
    co_await Wait(1.0f);
    Destroy(gameObject());
}

SL_REGISTER(msgToCopManager)
void msgToCopManager::Reflect(ClassInfo<msgToCopManager>& c) {
    using T = msgToCopManager;
    c.Name("msgToCopManager")
        .Field("copManager", &T::copManager)
        .Field("Msg", &T::Msg)
        .Field("Chaser", &T::Chaser)
        .Field("isOnce", &T::isOnce)
        .Field("fired", &T::fired);
}

}  // namespace sl
