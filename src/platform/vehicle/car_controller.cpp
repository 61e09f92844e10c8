#include "platform/vehicle/car_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_input.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

constexpr float kGravity = 9.81f;
// Newtons of pull per unit of engine torque (gearing and wheel radius folded in).
constexpr float kForcePerTorque = 4.6f;
// A boost raises the cap by a tenth of what it adds, at most by a quarter.
constexpr float kBoostCapPerUnit = 0.1f;
constexpr float kBoostCapMax = 0.25f;
// The pull fades out over the last 2 % below the cap, so full throttle settles just under it.
constexpr float kCapTaper = 0.02f;
constexpr float kReverseKmh = 35.0f;
constexpr float kGovernorTime = 0.4f;   // s to close a gap to the cap
constexpr float kCrashCooldown = 0.5f;  // seconds: one hit is one crash
constexpr const char* kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

const HandlingParams kRacing{1.75f, 1.70f, 34.0f, 0.28f, 2.5f, 0.6f, 0.35f, 0.95f, 1.3f};
const HandlingParams kSemiArcade{2.1f, 2.1f, 36.0f, 0.32f, 7.0f, 2.5f, 0.5f, 1.0f, 0.9f};
const HandlingParams kDrift{1.65f, 1.2f, 42.0f, 0.4f, 1.2f, 0.0f, 0.25f, 0.6f, 1.8f};

}  // namespace

const HandlingParams& HandlingFor(HandlingPreset preset) {
    switch (preset) {
        case HandlingPreset::Racing:
            return kRacing;
        case HandlingPreset::SemiArcade:
            return kSemiArcade;
        case HandlingPreset::Drift:
            return kDrift;
    }
    return kRacing;
}

// The wheels' rays see everything solid except the car itself.
struct CarController::Raycaster : btVehicleRaycaster {
    PhysicsSystem* physics;
    const Rigidbody* self;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vector3 a = FromBt(from), b = FromBt(to);
        const float len = (b - a).Length();
        RaycastHit hit;
        const uint32_t mask = kAllLayers & ~LayerBit(Layer::IgnoreRaycast) & ~LayerBit(Layer::Trigger);
        if (len <= 0 || !physics->Raycast(a, b - a, len, hit, mask, false, self)) return nullptr;
        result.m_hitPointInWorld = ToBt(hit.point);
        result.m_hitNormalInWorld = ToBt(hit.normal);
        result.m_distFraction = hit.distance / len;
        return hit.collider ? static_cast<void*>(hit.collider) : static_cast<void*>(this);
    }
};

SL_REGISTER(CarController)
void CarController::Reflect(ClassInfo<CarController>& c) {
    c.Name("CarController")
        .Field("maxSpeed", &CarController::maxSpeed)
        .Field("engineTorque", &CarController::engineTorque)
        .Field("brakeForce", &CarController::brakeForce)
        .Field("boostInput", &CarController::boostInput)
        .Field("canControl", &CarController::canControl)
        .Field("tractionHelperStrength", &CarController::tractionHelperStrength)
        .Field("crashImpulse", &CarController::crashImpulse)
        .Field("currentSpeed", &CarController::currentSpeed)
        .Field("crashCount", &CarController::crashCount)
        .Message("EnableControls", &CarController::EnableControls)
        .Message("DisableControls", &CarController::DisableControls)
        .Message("ResetCar", &CarController::ResetCar);
}

CarController::CarController() = default;

CarController::~CarController() {
    PhysicsSystem::RemoveStepListener(this);
    DropVehicle();
}

namespace {
std::vector<CarController*>& Registry() {
    static std::vector<CarController*> cars;
    return cars;
}
}  // namespace

const std::vector<CarController*>& CarController::All() { return Registry(); }

void CarController::Awake() {
    Registry().push_back(this);
    // The car is simulated on its wheels from the start, enabled or not: a parked police car stands on
    // its wheels until it is switched on.
    PhysicsSystem::AddStepListener(this);
    if (wheelVisuals_.empty()) {
        std::vector<GameObject*> found;
        for (const char* name : kWheelNames) {
            Transform* t = transform()->Find(name);
            found.push_back(t ? t->gameObject() : nullptr);
        }
        SetWheelObjects(found);
    }
}

void CarController::SetWheelObjects(const std::vector<GameObject*>& wheels) {
    wheelVisuals_.clear();
    for (GameObject* w : wheels) {
        WheelVisual v;
        v.wheel = Ref<GameObject>(w);
        if (w) {
            v.rest = w->transform()->localRotation();
            Transform* spin = w->transform()->Find("Spin");
            v.spin = Ref<GameObject>(spin ? spin->gameObject() : nullptr);
            // A wheel turned round to face outwards rolls the other way about its own axis.
            v.spinSign = Vector3::Dot(v.rest * Vector3::Right(), Vector3::Right()) < 0 ? -1.0f : 1.0f;
        }
        wheelVisuals_.push_back(v);
    }
}

void CarController::OnDisable() {
    throttle_ = 0;
    steer_ = 0;
}

void CarController::OnDestroy() {
    auto& cars = Registry();
    cars.erase(std::remove(cars.begin(), cars.end(), this), cars.end());
    PhysicsSystem::RemoveStepListener(this);
    DropVehicle();
}

void CarController::DropVehicle() {
    if (vehicle_ && physics_ && PhysicsSystem::Instance() == physics_) physics_->RemoveBodyAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    physics_ = nullptr;
}

bool CarController::IsAiDriven() const {
    // An AI car stays one while its driver is switched off: it neither takes the player's input nor
    // reports crashes.
    return GetComponent<AiDriver>() != nullptr;
}

void CarController::SetDriverInput(float throttle, float brake, float steer, bool handbrake) {
    aiThrottle_ = std::clamp(throttle, 0.0f, 1.0f);
    aiBrake_ = std::clamp(brake, 0.0f, 1.0f);
    aiSteer_ = std::clamp(steer, -1.0f, 1.0f);
    aiHandbrake_ = handbrake;
}

float CarController::SpeedLimit() const {
    const float extra = std::clamp((boostInput - 1.0f) * kBoostCapPerUnit, 0.0f, kBoostCapMax);
    return std::max(maxSpeed, 0.0f) * (1.0f + extra);
}

float CarController::SteerLockDegrees() const {
    // Less lock at speed, so that a full press at 200 km/h is a lane change rather than a spin.
    const HandlingParams& h = HandlingFor(presetApplied_ ? appliedPreset_ : VehicleSettings::Instance().handlingPreset);
    const float speedShare = mathf::Clamp01(std::fabs(speedKmh_) / 180.0f);
    return h.steerLock * mathf::Lerp(1.0f, h.highSpeedSteer, speedShare);
}

int CarController::WheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

bool CarController::EnsureVehicle(PhysicsSystem& physics) {
    Rigidbody* rb = body_.Get();
    if (!rb) {
        rb = GetComponent<Rigidbody>();
        if (!rb) return false;
        body_ = Ref<Rigidbody>(rb);
    }
    btRigidBody* chassis = rb->BulletBody();
    if (!chassis) {
        vehicle_.reset();
        return false;
    }
    if (vehicle_ && physics_ == &physics && bodyGeneration_ == rb->BodyGeneration()) return true;
    DropVehicle();
    physics_ = &physics;
    bodyGeneration_ = rb->BodyGeneration();
    raycaster_ = std::make_unique<Raycaster>();
    raycaster_->physics = &physics;
    raycaster_->self = rb;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionRelaxation;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f * 0.8f;
    tuning.m_maxSuspensionForce = rb->mass * kGravity * 4.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
    const Vector3 com = rb->centerOfMass;
    const Vector3 mounts[4] = {{-halfTrack, wheelMountHeight, frontAxle},
                               {halfTrack, wheelMountHeight, frontAxle},
                               {-halfTrack, wheelMountHeight, rearAxle},
                               {halfTrack, wheelMountHeight, rearAxle}};
    for (int i = 0; i < 4; ++i) {
        // With the axle pointing left a positive pull drives towards +z.
        btWheelInfo& w = vehicle_->addWheel(ToBt(mounts[i] - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            suspensionRestLength, wheelRadius, tuning, i < 2);
        w.m_rollInfluence = 0.08f;
    }
    chassis->setActivationState(DISABLE_DEACTIVATION);
    physics.AddBodyAction(rb, vehicle_.get());
    presetApplied_ = false;
    return true;
}

void CarController::ApplyHandling(const HandlingParams& h) {
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        vehicle_->getWheelInfo(i).m_frictionSlip = i < 2 ? h.frontGrip : h.rearGrip;
}

void CarController::BeforePhysicsStep(PhysicsSystem& physics, float dt) {
    if (!gameObject() || !gameObject()->ActiveInHierarchy() || IsDestroying()) return;
    if (!EnsureVehicle(physics)) return;
    Rigidbody& rb = *body_;
    const HandlingPreset preset = VehicleSettings::Instance().handlingPreset;
    if (!presetApplied_ || preset != appliedPreset_) {
        appliedPreset_ = preset;
        presetApplied_ = true;
        ApplyHandling(HandlingFor(preset));
    }
    Drive(dt, rb);
}

void CarController::Drive(float dt, Rigidbody& rb) {
    const HandlingParams& h = HandlingFor(appliedPreset_);
    const Transform& t = *transform();
    const Vector3 fwd = t.forward(), up = t.up(), right = t.right();
    const Vector3 v = rb.velocity();
    const float vFwd = Vector3::Dot(v, fwd);
    speedKmh_ = vFwd * 3.6f;
    currentSpeed = std::fabs(speedKmh_);
    const float mass = std::max(rb.mass, 1.0f);

    // What the driver asks for.
    float wantThrottle = 0, wantBrake = 0, wantSteer = 0;
    bool wantHandbrake = false, analog = false;
    const bool driving = Enabled() && canControl;
    if (driving) {
        if (IsAiDriven()) {
            wantThrottle = aiThrottle_;
            wantBrake = aiBrake_;
            wantSteer = aiSteer_;
            wantHandbrake = aiHandbrake_;
            analog = true;
        } else {
            const CarInput::State in = CarInput::Read();
            wantThrottle = in.throttle;
            wantBrake = in.brake;
            wantSteer = in.steer;
            wantHandbrake = in.handbrake;
            analog = in.steerIsAnalog;
        }
    }
    // Buttons ramp the steering in and give it back faster; analog input follows closely.
    if (analog) {
        steer_ = mathf::MoveTowards(steer_, wantSteer, 8.0f * dt);
    } else {
        const bool returning = wantSteer == 0 || wantSteer * steer_ < 0;
        steer_ = mathf::MoveTowards(steer_, wantSteer, (returning ? steerReturnSpeed : steerRampSpeed) * dt);
    }
    throttle_ = wantThrottle;
    brake_ = wantBrake;
    handbrake_ = wantHandbrake;

    const float steerAngle = steer_ * SteerLockDegrees() * kDeg2Rad;
    vehicle_->setSteeringValue(steerAngle, 0);
    vehicle_->setSteeringValue(steerAngle, 1);

    // Engine: strongest from rest and fading with speed; near the cap a governor holds the speed there
    // (it pulls just what the car loses, plus a little for the gap).
    const float capMs = SpeedLimit() / 3.6f;
    const float baseCapMs = std::max(maxSpeed, 1.0f) / 3.6f;
    const float boost = std::max(boostInput, 1.0f);
    const float peak = std::max(engineTorque, 0.0f) * kForcePerTorque;
    const float speedMs = v.Length();
    const float dragCoef = 0.3f * peak / (baseCapMs * baseCapMs);
    const float resistance = dragCoef * speedMs * speedMs + (WheelsOnGround() > 0 ? 0.012f * mass * kGravity : 0.0f);
    float drive = 0, brakeTotal = 0;
    const bool forwardish = vFwd > -1.0f;
    if (!driving) {
        brakeTotal = brakeForce;
    } else if (throttle_ > 0 && forwardish) {
        const float share = capMs > 0 ? std::max(vFwd, 0.0f) / capMs : 1.0f;
        const float curve = peak * boost * (1.0f - 0.45f * std::min(share, 1.0f));
        const float governor = resistance + mass * (capMs - vFwd) / kGovernorTime;
        drive = throttle_ * std::clamp(governor, 0.0f, curve);
        if (vFwd > capMs * (1.0f + kCapTaper)) brakeTotal = mass * 1.5f;  // coming down from a boost
    } else if (throttle_ > 0) {
        brakeTotal = brakeForce * throttle_;  // rolling back: the pedal brakes first
    }
    if (driving && brake_ > 0) {
        if (vFwd > 1.0f) {
            brakeTotal = std::max(brakeTotal, brakeForce * brake_);
            drive = 0;
        } else if (throttle_ == 0) {
            // Stopped or rolling back: the brake pedal reverses.
            const float taper = mathf::Clamp01((kReverseKmh / 3.6f + vFwd) / (0.1f * kReverseKmh / 3.6f));
            drive = -peak * 0.5f * brake_ * taper;
        }
    }
    if (driving && drive == 0 && brakeTotal == 0 && !handbrake_) brakeTotal = mass * 0.6f;  // engine braking

    // Driven wheels share the pull; each can use only so much of its grip before it spins.
    const int driven0 = frontWheelDrive ? 0 : 2;
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        float f = 0;
        if (i == driven0 || i == driven0 + 1) {
            f = drive * 0.5f;
            const float assist = mathf::Clamp01(tractionHelperStrength);
            const float gripShare = mathf::Lerp(h.wheelspin * 2.0f, 1.9f, assist);
            const float limit =
                std::max(w.m_wheelsSuspensionForce, mass * kGravity * 0.25f) * w.m_frictionSlip * gripShare;
            if (w.m_raycastInfo.m_isInContact) f = std::clamp(f, -limit, limit);
        }
        vehicle_->applyEngineForce(f, i);
        float brake = brakeTotal * (i < 2 ? 0.3f : 0.2f);  // 60 % on the front axle
        if (handbrake_ && i >= 2) brake = std::max(brake, mass * kGravity * 0.5f);
        // Bullet takes the brake as the most impulse a wheel may take in one step.
        vehicle_->setBrake(brake * dt, i);
    }
    // The handbrake lets the rear go.
    const float rearGrip = handbrake_ ? h.rearGrip * 0.45f : h.rearGrip;
    vehicle_->getWheelInfo(2).m_frictionSlip = rearGrip;
    vehicle_->getWheelInfo(3).m_frictionSlip = rearGrip;

    // Air drag scaled so that every car can reach its own cap, and rolling resistance.
    if (speedMs > 0.01f) rb.AddForce(v / speedMs * -resistance);
    const int onGround = WheelsOnGround();
    if (onGround >= 2) {
        const float downShare = h.downforce * mathf::Clamp01((speedMs * speedMs) / (baseCapMs * baseCapMs));
        rb.AddForce(up * -(downShare * mass * kGravity));

        // Stability: damp a yaw rate beyond what the wheels' angle asks for; slide correction: turn a
        // sideways slide back into forward motion. Traction assist adds to both.
        const float assist = mathf::Clamp01(tractionHelperStrength);
        const float wheelbase = std::max(frontAxle - rearAxle, 0.5f);
        const float wantYaw = vFwd * std::tan(steerAngle) / wheelbase;
        const Vector3 w = rb.angularVelocity();
        const float yaw = Vector3::Dot(w, up);
        const float yawGain = mathf::Clamp01((h.stability + assist * 3.0f) * dt);
        // No more rotation than the front tyres could hold at this speed (lateral g = speed x yaw rate).
        const float maxYaw = std::min(2.5f, h.frontGrip * kGravity * h.yawAllowance / std::max(std::fabs(vFwd), 3.0f));
        const float yawErr = yaw - std::clamp(wantYaw, -maxYaw, maxYaw);
        rb.SetAngularVelocity(w - up * (yawErr * yawGain));

        const float vSide = Vector3::Dot(v, right);
        drifting_ = std::fabs(vSide) > 2.5f && std::fabs(vFwd) > 5.0f;
        const float slideGain = mathf::Clamp01((h.slideCorrection + assist * 1.5f) * dt);
        if (std::fabs(vFwd) > 2.0f && slideGain > 0 && speedMs > 0.01f) {
            // Part of the sideways speed is taken away and most of what it cost carries on along the
            // heading: the car never gains speed from this, a slide only costs some.
            Vector3 turned = v - right * (vSide * slideGain);
            const float kept = turned.Length();
            if (kept > 1e-3f) {
                const float length = kept + 0.6f * (speedMs - kept);
                rb.SetVelocity(turned * (length / kept));
            }
        }
    } else {
        drifting_ = false;
    }
}

void CarController::AfterPhysicsStep(PhysicsSystem&, float dt) {
    if (!gameObject() || !gameObject()->ActiveInHierarchy() || !vehicle_ || !body_) return;
    crashCooldown_ = std::max(0.0f, crashCooldown_ - dt);
    DetectCrash(*body_);
    PlaceWheels();
}

void CarController::DetectCrash(Rigidbody& rb) {
    // A hit is judged over the first steps of a contact, since the solver may take a few steps to stop
    // the car against a wall.
    std::vector<Touch> now;
    for (const Collision& c : rb.Collisions()) {
        Collider* other = c.other.Get();
        if (!other) continue;
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [other](const Touch& t) { return t.other.Get() == other; });
        Touch t = it != touches_.end() && !c.entered ? *it : Touch{Ref<Collider>(other), 0, 0, false};
        t.steps += 1;
        if (t.steps <= 3) t.impulse += c.impulse;
        now.push_back(t);
    }
    touches_ = std::move(now);
    if (IsAiDriven()) return;
    for (Touch& t : touches_) {
        if (t.counted || t.impulse < crashImpulse) continue;
        t.counted = true;
        if (crashCooldown_ > 0) continue;
        crashCooldown_ = kCrashCooldown;
        ++crashCount;
        SendMessage("GetDamage", Random::Range(1, 5));
    }
}

void CarController::PlaceWheels() {
    for (int i = 0; i < 4 && i < static_cast<int>(wheelVisuals_.size()); ++i) {
        const WheelVisual& v = wheelVisuals_[i];
        GameObject* wheel = v.wheel.Get();
        if (!wheel) continue;
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        const float x = i % 2 == 0 ? -halfTrack : halfTrack;
        const float z = i < 2 ? frontAxle : rearAxle;
        wheel->transform()->SetLocalPosition({x, wheelMountHeight - w.m_raycastInfo.m_suspensionLength, z});
        const Quaternion steer = Quaternion::AngleAxis(w.m_steering * kRad2Deg, Vector3::Up());
        const Quaternion roll = Quaternion::AngleAxis(v.spinSign * w.m_rotation * kRad2Deg, Vector3::Right());
        if (GameObject* spin = v.spin.Get()) {
            wheel->transform()->SetLocalRotation(steer * v.rest);
            spin->transform()->SetLocalRotation(roll);
        } else {
            wheel->transform()->SetLocalRotation(steer * v.rest * roll);
        }
    }
}

float CarController::GroundHeightBelow(Vector3 p) const {
    PhysicsSystem* physics = PhysicsSystem::Instance();
    RaycastHit hit;
    const uint32_t mask = LayerBit(Layer::Road) | LayerBit(Layer::Default) | LayerBit(Layer::Barrier);
    if (physics && physics->Raycast(p + Vector3{0, 3, 0}, {0, -1, 0}, 30, hit, mask, false, body_.Get()))
        return hit.point.y;
    return p.y;
}

void CarController::ResetCar() {
    const Vector3 p = transform()->position();
    Vector3 f = transform()->forward();
    f.y = 0;
    if (f.SqrLength() < 1e-6f) f = Vector3::Forward();
    ResetTo({p.x, GroundHeightBelow(p), p.z}, Quaternion::LookRotation(f.Normalized()));
}

void CarController::ResetTo(Vector3 position, Quaternion rotation) {
    Transform* t = transform();
    t->SetPosition(position);
    t->SetRotation(rotation);
    steer_ = 0;
    touches_.clear();
    if (Rigidbody* rb = body_ ? body_.Get() : GetComponent<Rigidbody>()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        if (btRigidBody* b = rb->BulletBody()) {
            b->setWorldTransform(ToBt(position + rotation * rb->centerOfMass, rotation));
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->clearForces();
        }
    }
    if (vehicle_) {
        vehicle_->resetSuspension();
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->getWheelInfo(i).m_deltaRotation = 0;
    }
}

}  // namespace sl
