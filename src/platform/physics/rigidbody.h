#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <cstdint>
#include <vector>

class btRigidBody;

namespace sl {

class Collider;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// A contact with another collider reported after a physics step.
struct Collision {
    Ref<Collider> other;                // the collider that was hit (null once destroyed)
    GameObject* otherObject = nullptr;  // valid for the frame of the report only
    Vector3 point;                      // world, on this body
    Vector3 normal;                     // world, pointing from the other collider towards this body
    float impulse = 0.0f;               // total normal impulse of the contact in that step, N*s
    bool entered = false;               // the two were not touching in the step before
};

// Makes an object's colliders (on it and its children) one body moved by the physics world.
//  - dynamic: the physics moves it and writes its transform back after each step; a transform the game
//    sets between steps teleports it, keeping its velocity;
//  - kinematic (`isKinematic`): the game moves it through its transform; it pushes dynamic bodies and
//    enters triggers like a dynamic one;
//  - static (`isStatic`): it never moves (same as colliders without a Rigidbody).
class Rigidbody : public Component {
    SL_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool isStatic = false;
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    // Centre of mass in the object's local frame (the car's sits low, between the axles).
    Vector3 centerOfMass{};

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    // Speed of the body's material point at a world position.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    // Places the body at once (dynamic bodies keep their velocity; call SetVelocity to stop them).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    void WakeUp();
    bool IsSleeping() const;

    // Contacts of the last physics step, one per touching collider.
    const std::vector<Collision>& Collisions() const { return collisions_; }

    // The Bullet body while it is in the world (null before the first step after it was enabled).
    btRigidBody* BulletBody() const { return body_; }
    // Changes whenever the Bullet body is made anew.
    uint32_t BodyGeneration() const { return generation_; }
    // Set by the physics world only.
    void SetBulletBody(btRigidBody* body) {
        if (body_ == body) return;
        body_ = body;
        ++generation_;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    btRigidBody* body_ = nullptr;
    uint32_t generation_ = 0;
    // Requests made before the body joined the world, applied when it does.
    Vector3 pendingVelocity_{};
    Vector3 pendingAngular_{};
    bool hasPendingVelocity_ = false;
    std::vector<Collision> collisions_;
};

}  // namespace sl
