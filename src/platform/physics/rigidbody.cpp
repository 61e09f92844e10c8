/*
 * Passes velocity and force requests from game code to the Bullet body that the physics world
 * attaches through SetBulletBody. Until a body is attached, velocities are stored and read back
 * from the pending fields, while forces and torques are dropped. Calls that change motion also
 * wake the body, because Bullet does not integrate a sleeping one. Moves go through the transform,
 * and enabling or disabling only tells the world that it has to update.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_system.h"

namespace sl {

SL_REGISTER(Rigidbody)
void Rigidbody::Reflect(ClassInfo<Rigidbody>& c) {
    c.Name("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("isStatic", &Rigidbody::isStatic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("centerOfMass", &Rigidbody::centerOfMass);
}

Vector3 Rigidbody::velocity() const {
    if (!body_) return hasPendingVelocity_ ? pendingVelocity_ : Vector3{};
    return FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!body_) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!body_) return hasPendingVelocity_ ? pendingAngular_ : Vector3{};
    return FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!body_) {
        pendingAngular_ = w;
        // One flag covers both pending vectors, so setting only the spin also makes the pending
        // linear velocity count, at its zero default.
        hasPendingVelocity_ = true;
        return;
    }
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    // Bullet stores the inverse mass, which is 0 for a body that forces cannot move; m is then 0
    // too, avoiding a division by zero. Bullet divides a force by the mass, so an acceleration of
    // 2 on a mass of 1000 is applied as a force of 2000.
    const float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    // Bullet takes the offset from the centre of mass in world axes, not a world point.
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    const float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(ToBt(force * m), rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse rather than setLinearVelocity so that the offset also
            // produces spin.
            body_->applyImpulse(ToBt(force * m), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Scale by the inertia so that the change does not depend on the body's mass distribution.
            const btVector3 inertia = body_->getLocalInertia();
            const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
            // The inertia is diagonal only in the body's own axes, so the torque is turned into
            // them, scaled per axis and turned back. With inertia (2, 4, 6), a local request of
            // (0, 3, 0) becomes (0, 12, 0), which Bullet divides by 4 to get 3 again.
            btVector3 local = basis.transpose() * ToBt(torque);
            local = local * inertia;
            btVector3 world = basis * local;
            if (mode == ForceMode::Acceleration)
                body_->applyTorque(world);
            else
                body_->applyTorqueImpulse(world);
            break;
        }
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform()->TransformDirection(localForce), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_) return velocity();
    // Adds the spin's share, angular velocity cross offset: moving at (0, 0, 10) and turning at
    // (0, 2, 0), a point at offset (1, 0, 0) moves at (0, 0, 8).
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::MovePosition(Vector3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform()->SetRotation(q); }

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

// False while there is no body.
bool Rigidbody::IsSleeping() const { return body_ && !body_->isActive(); }

void Rigidbody::OnEnable() { PhysicsSystem::MarkDirty(); }
void Rigidbody::OnDisable() { PhysicsSystem::MarkDirty(); }

}  // namespace sl
