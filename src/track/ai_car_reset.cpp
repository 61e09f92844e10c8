/*
 * Puts a stuck or wrong-facing car back at a waypoint. Update follows the chain and starts the
 * wrong-way countdown, while StuckWatch samples the position at its own pace. Both lead to
 * ResetAICar, which replaces the running watch with a new one.
 */
#include "track/ai_car_reset.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

namespace {
struct WholePosition {
    int x, y, z;
    bool operator==(const WholePosition&) const = default;
};
// Each coordinate truncated towards zero.
WholePosition Whole(Vector3 p) { return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)}; }
}  // namespace

void AiCarReset::Start() {
    ReadWaypoints();
    StartSequence("StuckWatch", StuckWatch(15.0f));
}

void AiCarReset::Update() {
    FollowWaypoints();
    // MeasureWrongWay stands first so that it runs every frame, even while a countdown is pending;
    // the flag keeps a second countdown from starting.
    if (MeasureWrongWay() && !wrongWayPending_) {
        wrongWayPending_ = true;
        StartSequence("WrongWayReset", WrongWayReset());
    }
}

Sequence AiCarReset::WrongWayReset() {
    co_await Wait(2.0f);
    wrongWayPending_ = false;
    ResetAICar();
}

Sequence AiCarReset::StuckWatch(float delay) {
    if (delay > 0) co_await Wait(delay);
    WholePosition last = Whole(transform()->position());
    for (;;) {
        co_await Wait(3.0f);
        const WholePosition now = Whole(transform()->position());
        // Moving from x 10.2 to 10.9 counts as standing still, 10.9 to 11.1 as moving.
        if (now == last) {
            ResetAICar();
            co_return;
        }
        last = now;
    }
}

void AiCarReset::ResetAICar() {
    PutAtWayPoint();
    ++resets;
    StopSequence("StuckWatch");
    // Zero skips the 15 second grace given at the start.
    StartSequence("StuckWatch", StuckWatch(0.0f));
}

SL_REGISTER(AiCarReset)
void AiCarReset::Reflect(ClassInfo<AiCarReset>& c) {
    c.Name("AiCarReset")
        .Base<WaypointTracker>()
        .Field("resets", &AiCarReset::resets)
        .Message("ResetAICar", &AiCarReset::ResetAICar);
}

}  // namespace sl
