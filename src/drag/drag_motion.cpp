/*
 * Holds the step functions for a drag car's motion, from gear cap and acceleration to braking and
 * strip progress. No state is kept here: speeds, flags and the strip length belong to the caller
 * and are changed through references. MeasureStripOnce has to supply the total before MeasureStrip
 * can give a meaningful percentage.
 */
#include "drag/drag_motion.h"

#include "fx/clip_control.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

#include <algorithm>

namespace sl::dragmotion {

int GearCap(const std::vector<int>& caps, int gear) {
    if (gear < 1 || caps.empty()) return 0;
    // With caps {10, 20, 30}, gear 2 gives 20 and gear 7 is clamped to the last entry, 30.
    return caps[std::min<size_t>(static_cast<size_t>(gear - 1), caps.size() - 1)];
}

void Slide(Transform& car, float dt, float cap, float speed) {
    // The cap scales the motion too: dt 0.02, cap 100 and speed 5 move the car 1 unit.
    car.Translate(Vector3::Forward() * (dt * cap * speed / 10.0f));
}

void SpinWheels(const std::vector<Ref<GameObject>>& wheels, float speed, bool play) {
    for (const auto& w : wheels) {
        if (play)
            fx::PlayClip(w.Get(), "WheelRotate", speed);
        else
            fx::SetClipSpeed(w.Get(), "WheelRotate", speed);
    }
}

void StopWheels(const std::vector<Ref<GameObject>>& wheels) {
    for (const auto& w : wheels) fx::StopAnimation(w.Get());
}

bool BrakeStep(Transform& car, float dt, float cap, float brakePower, bool changingGear, float& speed,
               float& wheelSpeed, const std::vector<Ref<GameObject>>& wheels, bool stopWheelsWhenSpunDown) {
    // The speed drops before the slide, so this step already moves at the reduced speed.
    if (speed > 0.2f && !changingGear) speed -= brakePower * dt;
    Slide(car, dt, cap, speed);
    if (wheelSpeed > 0.01f) {
        wheelSpeed -= 3.5f * dt;
        SpinWheels(wheels, wheelSpeed, false);
    }
    if (stopWheelsWhenSpunDown && wheelSpeed < 0.03f) StopWheels(wheels);
    if (speed < 0.2f) {
        StopWheels(wheels);
        return true;
    }
    return false;
}

void Accelerate(float& speed, float cap, float step, bool changingGear) {
    // The step is not clipped, so a speed of 9.9 with cap 10 and step 0.5 ends at 10.4 and then
    // holds.
    if (speed < cap && !changingGear) speed += step;
}

void BeginGearChange(bool& changingGear, float& wheelSpeed, const Ref<GameObject>& body, int gearBefore) {
    changingGear = true;
    wheelSpeed = 8;
    if (gearBefore > 1) fx::PlayClip(body.Get(), "CarShift", 4.5f);
}

float DistanceToFinish(const Transform& car, const Transform& finish) {
    return Vector3::Distance(car.position(), finish.position());
}

void MeasureStripOnce(const Transform& car, const Ref<Transform>& finish, bool& measured, float& total) {
    if (measured) return;
    if (finish) total = DistanceToFinish(car, *finish);
    // Set even without a finish, so the measurement is not tried again.
    measured = true;
}

StripProgress MeasureStrip(const Transform& car, const Transform& finish, float total, const Ref<Sprite>& bar) {
    StripProgress p;
    p.distance = DistanceToFinish(car, finish);
    // With 100 of 400 left this is 25, which fills the bar to 0.75; the check avoids dividing by
    // zero.
    p.percentage = total > 0 ? p.distance / total * 100.0f : 0.0f;
    fx::SetFill(bar, (100.0f - p.percentage) / 100.0f);
    return p;
}

}  // namespace sl::dragmotion
