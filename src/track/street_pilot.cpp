/*
 * Turns the car's position, its speed and the waypoint chain into virtual gamepad input on each
 * update. Start finds the car and reads the chain from the scene; Update moves next_ past
 * waypoints already reached, steers towards the point Aim returns and sets the triggers from the
 * speed CornerSpeed allows. Both helpers walk the chain from next_, so it is brought up to date
 * before they run. Nitro and reset go through their buttons' OnClick.
 */
#include "track/street_pilot.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/vehicle/car_controller.h"
#include "track/car_reset.h"
#include "track/nos_button.h"
#include "track/race_starter.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Height is dropped first, so a slope does not count as a turn. From +z to +x gives +90 degrees.
float SignedAngle(Vector3 from, Vector3 to) {
    from = Flat(from).Normalized();
    to = Flat(to).Normalized();
    return std::atan2(Vector3::Cross(from, to).y, Vector3::Dot(from, to)) * kRad2Deg;
}
}  // namespace

void StreetPilot::Start() {
    if (!car) car = FindWithTag("Player");
    ReadChain();
}

void StreetPilot::ReadChain() {
    chain_.clear();
    if (GameObject* c = Find("WayPoint Container"))
        for (GameObject* wp : c->Children()) chain_.emplace_back(wp->transform());
}

// Walks the chain by flat distance until ahead is used up, then interpolates within that leg. With
// ahead 20 and legs of 5 and 12 m, the point lies 3 m into the third leg. An empty chain returns
// from itself.
Vector3 StreetPilot::Aim(Vector3 from, float ahead) const {
    const size_t n = chain_.size();
    Vector3 at = from;
    for (size_t k = 0; k < n; ++k) {
        Transform* wp = chain_[(next_ + k) % n].Get();
        if (!wp) break;
        const Vector3 p = wp->position();
        const float d = Vector3::Distance(Flat(at), Flat(p));
        if (d >= ahead) return at + (p - at) * (ahead / std::max(d, 1e-3f));
        ahead -= d;
        at = p;
    }
    return at;
}

float StreetPilot::CornerSpeed(Vector3 from, float speed) const {
    const size_t n = chain_.size();
    float limit = 1e9f, dist = 0;
    Vector3 prev = from;
    // Looks no further than the braking distance plus 40 m: at 40 m/s that is 1600 / 16 + 40 = 140
    // m.
    const float reach = speed * speed / (2 * brakingDecel) + 40;
    for (size_t k = 0; k + 2 < n && dist < reach; ++k) {
        Transform* a = chain_[(next_ + k) % n].Get();
        Transform* b = chain_[(next_ + k + 1) % n].Get();
        if (!a || !b) break;
        dist += Vector3::Distance(Flat(prev), Flat(a->position()));
        prev = a->position();
        const Vector3 in = Flat(a->position() - (k == 0 ? from : chain_[(next_ + k - 1) % n]->position()));
        const Vector3 out = Flat(b->position() - a->position());
        const float turn = std::fabs(SignedAngle(in, out)) * kDeg2Rad;
        if (turn < 0.02f) continue;
        // Treats the outgoing leg as an arc: 12 m with a 0.5 rad turn gives a 24 m radius, about
        // 14.3 m/s at 8.5 grip.
        const float radius = out.Length() / turn;
        const float corner = std::sqrt(corneringGrip * radius);
        // The speed from which braking still reaches the corner speed in time: 14.3 m/s at 50 m
        // ahead allows about 31.7 m/s now.
        limit = std::min(limit, std::sqrt(corner * corner + 2 * brakingDecel * dist));
    }
    return limit;
}

void StreetPilot::Update() {
    GameObject* c = car.Get();
    auto* controller = c ? c->GetComponent<CarController>() : nullptr;
    if (!controller || chain_.empty()) return;
    Input::SetPadConnected(true);
    const Vector3 pos = c->transform()->position();
    // Move on past waypoints that are behind the car or close.
    for (int guard = 0; guard < 4; ++guard) {
        Transform* wp = chain_[next_].Get();
        if (!wp) break;
        const Vector3 to = Flat(wp->position() - pos);
        // The direction test also passes a waypoint the car went by too wide to come within 9 m.
        if (to.Length() < 9.0f || Vector3::Dot(to, Flat(wp->forward())) < 0)
            next_ = (next_ + 1) % chain_.size();
        else
            break;
    }
    const float speed = std::fabs(controller->speed()) / 3.6f;
    const Vector3 aim = Aim(pos, 7.0f + speed * 0.45f);
    const Vector3 local = c->transform()->InverseTransformPoint(aim);
    const float error = std::atan2(local.x, std::max(local.z, 0.1f)) * kRad2Deg;  // positive: to the right
    const float lock = std::max(controller->SteerLockDegrees(), 1.0f);
    // An error of 10 degrees with a 40 degree lock gives 1.6 * 10 / 40 = 0.4 stick.
    Input::SetPadAxis(PadAxis::LeftX, std::clamp(steerGain * error / lock, -1.0f, 1.0f));
    const float target = CornerSpeed(pos, speed);
    const bool brake = speed > target + 1.5f;
    // The band between the two thresholds holds a light 0.4 throttle, so the car does not flip
    // between full gas and brake.
    Input::SetPadAxis(PadAxis::RightTrigger, brake ? 0.0f : (speed < target - 0.5f ? 1.0f : 0.4f));
    Input::SetPadAxis(PadAxis::LeftTrigger, brake ? std::clamp((speed - target) / 6.0f, 0.3f, 1.0f) : 0.0f);

    if (!controller->canControl) return;
    if (NosButton* nos = nosButton.Get();
        useNitro && nos && !nos->isBoosting && nos->isAvailable && target > speed + 25 && std::fabs(error) < 6)
        nos->OnClick();
    // Counted only once the car can be driven, so waiting for the start never triggers a reset.
    stuck_ = speed < 1.5f ? stuck_ + Time::deltaTime : 0;
    if (stuck_ > 3.0f && resetButton) {
        resetButton->OnClick();
        ++resets;
        stuck_ = 0;
    }
}

void StreetPilot::OnDisable() {
    Input::SetPadAxis(PadAxis::LeftX, 0);
    Input::SetPadAxis(PadAxis::RightTrigger, 0);
    Input::SetPadAxis(PadAxis::LeftTrigger, 0);
}

SL_REGISTER(StreetPilot)
void StreetPilot::Reflect(ClassInfo<StreetPilot>& c) {
    using T = StreetPilot;
    c.Name("StreetPilot")
        .Field("corneringGrip", &T::corneringGrip)
        .Field("brakingDecel", &T::brakingDecel)
        .Field("steerGain", &T::steerGain)
        .Field("useNitro", &T::useNitro)
        .Field("car", &T::car)
        .Field("nosButton", &T::nosButton)
        .Field("resets", &T::resets);
}

}  // namespace sl
