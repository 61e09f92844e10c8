/*
 * Orbits its object round a target: a one-finger drag changes two angles, and the camera eases
 * towards the rotation they give. Start, and each later OnEnable, runs Init, which reads the
 * distance and angles from the current placement. LateUpdate acts only while isEnable is set and a
 * target exists. It settles the rotation first, because the position is worked out from it.
 */
#include "fx/rotate_cam.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

#include <cmath>

namespace sl {
namespace {

// The angle between two directions in degrees; 0 when either has no length.
float AngleBetween(Vector3 a, Vector3 b) {
    float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = std::clamp(Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way round.
    if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
}

}  // namespace

void RotateCam::Start() {
    started_ = true;
    Init();
}

void RotateCam::OnEnable() {
    // The first enable is followed by Start, which initialises.
    if (started_) Init();
}

void RotateCam::Init() {
    Transform* self = transform();
    if (!target) {
        GameObject* go = GameObject::Create("Cam Target");
        go->transform()->SetPosition(self->position() + self->forward() * distance);
        target = go->transform();
    }
    // The measured distance replaces the configured one, which only matters when a target has to
    // be created.
    distance = Vector3::Distance(self->position(), target->position());
    currentDistance = distance;
    desiredDistance = distance;
    position = self->position();
    rotation = self->rotation();
    currentRotation = rotation;
    desiredRotation = rotation;
    xDeg = AngleBetween(Vector3::Right(), self->right());
    yDeg = AngleBetween(Vector3::Up(), self->up());
}

void RotateCam::EnableCam() { isEnable = true; }
void RotateCam::DisableCam() { isEnable = false; }

void RotateCam::LateUpdate() {
    if (!isEnable || !target) return;
    float dt = Time::deltaTime;
    if (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Moved) {
        Vector2 d = Input::GetTouch(0).deltaPosition;
        // At xSpeed 200, a drag of 100 turns the camera by 100 * 200 * 0.002 = 40 degrees.
        xDeg += d.x * xSpeed * 0.002f;
        yDeg -= d.y * ySpeed * 0.002f;
        if (yDeg < -360) yDeg += 360;
        if (yDeg > 360) yDeg -= 360;
        yDeg = std::clamp(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    }
    desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
    currentRotation = transform()->rotation();
    // The share covered per frame is capped at 1, so a long frame lands on the goal instead of
    // overshooting: 0.02 s at dampening 5 covers a tenth.
    rotation = Nlerp(currentRotation, desiredRotation, std::clamp(dt * zoomDampening, 0.0f, 1.0f));
    transform()->SetRotation(rotation);
    // A start outside the limits is not snapped; the line below eases the camera to the nearest
    // limit.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * std::clamp(dt * zoomDampening, 0.0f, 1.0f);
    // The offset is subtracted in world axes, so a positive y lowers the camera.
    position = target->position() - rotation * Vector3::Forward() * currentDistance - targetOffset;
    transform()->SetPosition(position);
}

SL_REGISTER(RotateCam)
void RotateCam::Reflect(ClassInfo<RotateCam>& c) {
    using T = RotateCam;
    c.Name("RotateCam")
        .Field("target", &T::target)
        .Field("targetOffset", &T::targetOffset)
        .Field("distance", &T::distance)
        .Field("maxDistance", &T::maxDistance)
        .Field("minDistance", &T::minDistance)
        .Field("xSpeed", &T::xSpeed)
        .Field("ySpeed", &T::ySpeed)
        .Field("yMinLimit", &T::yMinLimit)
        .Field("yMaxLimit", &T::yMaxLimit)
        .Field("zoomDampening", &T::zoomDampening)
        .Field("xDeg", &T::xDeg)
        .Field("yDeg", &T::yDeg)
        .Field("currentDistance", &T::currentDistance)
        .Field("desiredDistance", &T::desiredDistance)
        .Field("position", &T::position)
        .Field("isEnable", &T::isEnable)
        .Message("Init", &T::Init)
        .Message("EnableCam", &T::EnableCam)
        .Message("DisableCam", &T::DisableCam);
}

}  // namespace sl
