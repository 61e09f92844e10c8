/*
 * Places a camera behind a target car once per frame, after the frame's other updates. Place reads
 * the car's pose and velocity, eases a stored heading and the camera's position towards their
 * goals, corrects the result against scenery, then aims the camera and sets its field of view.
 * Start, SetTarget and Snap only clear placed_, which makes the next Place jump to its goal
 * instead of easing.
 */
#include "platform/vehicle/chase_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
// What the camera must not pass through: scenery, not cars.
constexpr uint32_t kSolidScenery =
    LayerBit(Layer::Default) | LayerBit(Layer::Road) | LayerBit(Layer::Barrier) | LayerBit(Layer::Prop);

float Heading(Vector3 v) { return std::atan2(v.x, v.z) * kRad2Deg; }
}  // namespace

SL_REGISTER(ChaseCamera)
void ChaseCamera::Reflect(ClassInfo<ChaseCamera>& c) {
    c.Name("ChaseCamera")
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("smoothTime", &ChaseCamera::smoothTime)
        .Field("lookAheadTime", &ChaseCamera::lookAheadTime)
        .Message("SetTarget", &ChaseCamera::SetTarget)
        .Message("Snap", &ChaseCamera::Snap);
}

void ChaseCamera::SetTarget(GameObject* car) {
    target = Ref<GameObject>(car);
    placed_ = false;
}

void ChaseCamera::Snap() { placed_ = false; }

void ChaseCamera::Start() { placed_ = false; }

void ChaseCamera::LateUpdate() { Place(Time::deltaTime, !placed_); }

void ChaseCamera::Place(float dt, bool snap) {
    GameObject* car = target.Get();
    // Returning before placed_ is set keeps a pending snap alive until there is a car to snap to.
    if (!car) return;
    Vector3 carPos = car->transform()->position();
    Quaternion carRot = car->transform()->rotation();
    Vector3 vel;
    if (auto* rb = car->GetComponent<Rigidbody>()) {
        vel = rb->velocity();
        // Follow the car where it is drawn this frame.
        if (PhysicsSystem* physics = PhysicsSystem::Instance()) physics->DrawnPose(*rb, carPos, carRot);
    }
    const Vector3 flatVel{vel.x, 0, vel.z};
    const float speed = flatVel.Length();

    // Swing round behind the car's heading; when it slides or reverses slowly, keep the heading.
    Vector3 fwd = carRot * Vector3::Forward();
    fwd.y = 0;
    // A car standing on its nose or tail has no horizontal forward direction, so world forward
    // stands in for it.
    if (fwd.SqrLength() < 1e-6f) fwd = Vector3::Forward();
    const float wantHeading = Heading(fwd);
    // The exponential keeps the easing independent of frame rate: with 0.25 s, a 1/60 s frame
    // covers about 6.5% of the remaining angle. DeltaAngle takes the short way round, so 350 to 10
    // degrees turns by 20.
    if (snap)
        heading_ = wantHeading;
    else
        heading_ +=
            mathf::DeltaAngle(heading_, wantHeading) * mathf::Clamp01(1.0f - std::exp(-dt / rotationSmoothTime));
    const Quaternion yaw = Quaternion::AngleAxis(heading_, Vector3::Up());
    const Vector3 back = yaw * Vector3{0, 0, -1};

    Vector3 lookAt = carPos + Vector3{0, lookHeight, 0};
    Vector3 ahead = flatVel * lookAheadTime;
    // With the default values the cap takes over at about 34 m/s, where 0.35 s of travel reaches
    // 12 m.
    if (ahead.Length() > maxLookAhead) ahead = ahead.Normalized() * maxLookAhead;
    lookAt += ahead;

    Vector3 desired = carPos + back * distance + Vector3{0, height, 0};
    Vector3 pos = transform()->position();
    if (snap)
        pos = desired;
    else
        pos = Vector3::Lerp(pos, desired, 1.0f - std::exp(-dt / std::max(smoothTime, 1e-3f)));

    // The wall test comes first so that the road test checks the spot the camera was pulled to.
    // The road ray starts 3 m above the camera to meet a surface it has sunk under.
    if (PhysicsSystem* physics = PhysicsSystem::Instance()) {
        RaycastHit hit;
        // Nothing solid between the car and the camera.
        const Vector3 from = carPos + Vector3{0, lookHeight, 0};
        const Vector3 toCam = pos - from;
        const float len = toCam.Length();
        // The ray reaches 0.3 m past the camera, and a hit puts the camera 0.3 m short of the
        // obstacle: a hit at 4 m gives 3.7 m. The 0.5 m minimum keeps it off the look point.
        if (len > 0.01f && physics->Raycast(from, toCam, len + 0.3f, hit, kSolidScenery))
            pos = from + toCam.Normalized() * std::max(hit.distance - 0.3f, 0.5f);
        // Never under the road.
        if (physics->Raycast(pos + Vector3{0, 3, 0}, {0, -1, 0}, 3.0f + minClearance + 5.0f, hit, kSolidScenery) &&
            pos.y < hit.point.y + minClearance)
            pos.y = hit.point.y + minClearance;
    }
    transform()->SetPosition(pos);
    const Vector3 look = lookAt - pos;
    if (look.SqrLength() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(look.Normalized()));
    if (auto* cam = GetComponent<Camera>())
        cam->fieldOfView = baseFieldOfView + speedFieldOfView * mathf::Clamp01(speed * 3.6f / 200.0f);
    placed_ = true;
}

}  // namespace sl
