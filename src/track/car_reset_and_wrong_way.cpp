/*
 * Follows the waypoint chain each frame, hands the outcome to the wrong-way sign and the progress
 * percentage, and limits resets through the reset flag.
 */
#include "track/car_reset_and_wrong_way.h"

#include "core/percentage_calculate.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

void CarResetAndWrongWay::Start() { ReadWaypoints(); }

void CarResetAndWrongWay::Update() {
    mag = static_cast<int>(FollowWaypoints());
    const bool wrongWay = MeasureWrongWay();
    // Compared first, so SetActive is called only when the state changes.
    if (WrongWayHUD && WrongWayHUD->ActiveSelf() != wrongWay) WrongWayHUD->SetActive(wrongWay);
    if (auto* progress = GetComponent<PercentageCalculate>()) progress->myWayPoint = myWayPoint;
}

void CarResetAndWrongWay::ResetCar() {
    // A request that comes within 4 seconds of the last reset is dropped, not queued.
    if (!reset) return;
    PutAtWayPoint();
    reset = false;
    StartSequence("AllowReset", AllowReset());
}

Sequence CarResetAndWrongWay::AllowReset() {
    co_await Wait(4.0f);
    reset = true;
}

SL_REGISTER(CarResetAndWrongWay)
void CarResetAndWrongWay::Reflect(ClassInfo<CarResetAndWrongWay>& c) {
    using T = CarResetAndWrongWay;
    c.Name("CarResetAndWrongWay")
        .Base<WaypointTracker>()
        .Field("WrongWayHUD", &T::WrongWayHUD)
        .Field("reset", &T::reset)
        .Field("mag", &T::mag)
        .Message("ResetCar", &T::ResetCar);
}

}  // namespace sl
