#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/vehicle_settings.h"

#include <memory>
#include <string>
#include <vector>

class btRaycastVehicle;

namespace sl {

class Rigidbody;
class Collider;

// Tyre grip and driving aids of one handling preset.
struct HandlingParams {
    float frontGrip;        // tyre friction coefficient, front axle
    float rearGrip;         // rear axle
    float steerLock;        // degrees at walking pace
    float highSpeedSteer;   // share of the lock left at high speed
    float stability;        // how fast a yaw rate beyond what the steering asks for is damped, per second
    float slideCorrection;  // how fast sideways sliding is turned into forward motion, per second
    float downforce;        // extra grip at top speed, as a share of the car's weight
    float wheelspin;        // share of the rear tyres' grip the engine may use before they spin
    float yawAllowance;     // how far beyond what the front tyres can hold the car may rotate (drift: a lot)
};
const HandlingParams& HandlingFor(HandlingPreset preset);

// One street car: a Rigidbody on its object, a collider on a child for the body shell, and four wheels
// simulated by Bullet's raycast vehicle. A driver feeds it (the player through CarInput when no AiDriver
// drives it, or an AiDriver); the controller turns that into engine force, brakes and steering.
//
// The component can be disabled (the car stays parked on its wheels with the brakes on) and its controls
// can be switched off (the messages "EnableControls" / "DisableControls"; `canControl`), which stops the
// car where it is. Wheel objects named "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR" below the car follow
// the simulated wheels (or those given to SetWheelObjects).
class CarController : public Component, public PhysicsStepListener {
    SL_COMPONENT(CarController)
public:
    // ---- Tuning, per car model ----
    float maxSpeed = 200.0f;              // km/h, what full throttle settles at
    float engineTorque = 1500.0f;         // the engine's pull; sets acceleration (N*m at the wheels' gearing)
    float brakeForce = 14000.0f;          // N over all wheels
    float boostInput = 1.0f;              // 1 = none; above 1 multiplies the pull and raises the speed cap a little
    bool canControl = true;               // false: the driver's input is ignored and the car brakes to a stop
    float tractionHelperStrength = 0.3f;  // 0..1: how much the car keeps itself from sliding and spinning
    float crashImpulse = 3500.0f;         // N*s: a hit at least this hard counts as a crash
    float steerRampSpeed = 3.0f;          // steering buttons: full lock reached in 1/this seconds
    float steerReturnSpeed = 5.0f;        // and given back this fast on release
    bool frontWheelDrive = false;

    // Wheel layout, in the car's own frame (origin at road level, +z forward).
    float wheelRadius = 0.34f;
    float frontAxle = 1.32f;
    float rearAxle = -1.28f;
    float halfTrack = 0.78f;
    float wheelMountHeight = 0.62f;  // where the suspension is fixed to the body
    float suspensionRestLength = 0.38f;
    float suspensionStiffness = 30.0f;  // per unit of mass
    float suspensionCompression = 2.8f;
    float suspensionRelaxation = 3.6f;

    // Objects that show the wheels: front left, front right, rear left, rear right. Each is placed and
    // steered; its child "Spin" (or the object itself) turns about its x axis as the wheel rolls.
    void SetWheelObjects(const std::vector<GameObject*>& wheels);

    // ---- Operations ----
    void EnableControls() { canControl = true; }
    void DisableControls() { canControl = false; }
    // Rights the car where it stands (the message "ResetCar"): upright on the road, same heading, at rest.
    void ResetCar();
    // Puts the car at a pose, at rest.
    void ResetTo(Vector3 position, Quaternion rotation);

    // The speed cap in km/h with the current boost applied.
    float SpeedLimit() const;
    // Speed along the car's heading, km/h (negative when rolling backwards).
    float speed() const { return speedKmh_; }
    float currentSpeed = 0.0f;  // |speed|, km/h, for the HUD

    // The driver's wishes for the next step; an AiDriver calls this every fixed step (and clears them when
    // it is switched off).
    void SetDriverInput(float throttle, float brake, float steer, bool handbrake = false);
    bool IsAiDriven() const;
    float steerInput() const { return steer_; }
    float throttleInput() const { return throttle_; }
    int WheelsOnGround() const;
    // The steering lock at the current speed, degrees (it narrows as the car goes faster).
    float SteerLockDegrees() const;
    float Wheelbase() const { return frontAxle - rearAxle; }
    bool IsDrifting() const { return drifting_; }
    // Crashes counted so far ("GetDamage" was sent for each, for cars the AI does not drive).
    int crashCount = 0;

    // Every controller that has woken and is not yet destroyed, in the order they woke (their objects may
    // be inactive now): what a driver looks through for the traffic around it, without walking every
    // object of the scene each step.
    static const std::vector<CarController*>& All();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    CarController();
    ~CarController() override;

    void BeforePhysicsStep(PhysicsSystem& physics, float dt) override;
    void AfterPhysicsStep(PhysicsSystem& physics, float dt) override;

private:
    struct Raycaster;
    bool EnsureVehicle(PhysicsSystem& physics);
    void DropVehicle();
    void ApplyHandling(const HandlingParams& h);
    void Drive(float dt, Rigidbody& rb);
    void DetectCrash(Rigidbody& rb);
    void PlaceWheels();
    float GroundHeightBelow(Vector3 p) const;

    Ref<Rigidbody> body_;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    PhysicsSystem* physics_ = nullptr;
    uint32_t bodyGeneration_ = 0;
    HandlingPreset appliedPreset_ = HandlingPreset::Racing;
    bool presetApplied_ = false;
    struct WheelVisual {
        Ref<GameObject> wheel;
        Ref<GameObject> spin;
        Quaternion rest;  // the wheel object's own turn (a left wheel faces outwards)
        float spinSign = 1;
    };
    std::vector<WheelVisual> wheelVisuals_;

    float steer_ = 0, throttle_ = 0, brake_ = 0;
    bool handbrake_ = false;
    float aiThrottle_ = 0, aiBrake_ = 0, aiSteer_ = 0;
    bool aiHandbrake_ = false;
    float speedKmh_ = 0;
    bool drifting_ = false;
    float crashCooldown_ = 0;
    struct Touch {
        Ref<Collider> other;
        int steps = 0;
        float impulse = 0;
        bool counted = false;
    };
    std::vector<Touch> touches_;
};

}  // namespace sl
