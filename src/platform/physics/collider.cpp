/*
 * Keeps the collision shape settings of an object and finds the object, hierarchy root or body it
 * belongs to. The shape setters switch the shape along with its measures. Supplying a mesh,
 * enabling and disabling also mark the physics system dirty.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace sl {

SL_REGISTER(Collider)
void Collider::Reflect(ClassInfo<Collider>& c) {
    c.Name("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &Collider::size)
        .Field("radius", &Collider::radius)
        .Field("height", &Collider::height)
        .Field("friction", &Collider::friction)
        .Field("restitution", &Collider::restitution);
}

void Collider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    shape = ColliderShape::Mesh;
    // Goes up on every call, even for the same mesh, so a reader can compare versions instead of
    // contents.
    ++meshVersion_;
    PhysicsSystem::MarkDirty();
}

void Collider::SetBox(Vector3 fullSize, Vector3 offset) {
    shape = ColliderShape::Box;
    size = fullSize;
    center = offset;
}

void Collider::SetSphere(float r, Vector3 offset) {
    shape = ColliderShape::Sphere;
    radius = r;
    center = offset;
}

void Collider::SetCapsule(float r, float h, Vector3 offset) {
    shape = ColliderShape::Capsule;
    radius = r;
    height = h;
    center = offset;
}

const std::string& Collider::tag() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone = "Untagged";
    return gameObject() ? gameObject()->Tag() : kNone;
}

GameObject* Collider::root() const { return gameObject() ? gameObject()->Root() : nullptr; }

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest enabled Rigidbody decides, starting at the collider's own object. A disabled one
    // is passed over, but a static one ends the search with null even if a moving body sits higher
    // up.
    for (GameObject* o = gameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb->isStatic ? nullptr : rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsSystem::MarkDirty(); }
void Collider::OnDisable() { PhysicsSystem::MarkDirty(); }

}  // namespace sl
