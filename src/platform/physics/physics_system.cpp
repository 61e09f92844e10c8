/*
 * Mirrors the scene's rigid bodies and colliders in a Bullet world, steps it and hands the results
 * back to the game. MarkDirty moves a counter on; PhysicsStep compares it and the stored shape
 * keys, and runs Sync to rebuild what differs. It then pushes game-side poses into Bullet, steps,
 * writes dynamic poses back and gathers contacts per body. AfterPhysicsStep follows it, querying
 * the triggers and sending enter events. Render puts interpolated poses into the transforms, and
 * BeginFrame must take them out again before game code reads them.
 */
#include "platform/physics/physics_system.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_convert.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <unordered_set>

namespace sl {
namespace {

// Shared by the whole process: MarkDirty raises it, Sync copies it into seenEpoch_, and
// PhysicsStep syncs again when the two differ. Relaxed ordering is enough because the number
// publishes no other data.
std::atomic<uint64_t> gEpoch{1};

// What shape a collider had when it was built; any difference rebuilds it.
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    bool trigger = false;
    Vector3 center, size, scale;
    float radius = 0, height = 0, friction = 0, restitution = 0;
    Layer layer = Layer::Default;
    // Compared as an address and not followed through this field, so the key does not keep the
    // mesh alive.
    const void* mesh = nullptr;
    // Tells apart two states of a mesh that is edited in place, where the address alone would look
    // unchanged.
    uint32_t meshVersion = 0;
    Vector3 localPos;  // pose relative to the owning body, for colliders of a body
    Quaternion localRot;
    // Compares member by member and exactly, floats included. A new member takes part by itself,
    // but it detects changes only if KeyOf fills it.
    bool operator==(const ShapeKey&) const = default;
};

// Leaves localPos and localRot at their defaults. Sync fills them with LocalPose for colliders of
// a body; for lone colliders they stay default on both sides of a comparison and so have no
// effect.
ShapeKey KeyOf(const Collider& c) {
    ShapeKey k;
    k.shape = c.shape;
    k.trigger = c.isTrigger;
    k.center = c.center;
    k.size = c.size;
    k.scale = c.transform()->lossyScale();
    k.radius = c.radius;
    k.height = c.height;
    k.friction = c.friction;
    k.restitution = c.restitution;
    k.layer = c.layer;
    k.mesh = c.Mesh().get();
    k.meshVersion = c.MeshVersion();
    return k;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Builds the Bullet shape of a collider, scaled by its object's scale. Mesh data is copied into
// `meshOut`, which must live as long as the shape.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vector3 scale,
                                             std::unique_ptr<btTriangleMesh>& meshOut) {
    // The sign of the scale is dropped for boxes, spheres and capsules, which look the same when
    // mirrored. A negative half extent or radius would not describe a shape.
    const Vector3 s = Abs(scale);
    // A capsule stands along y, so its radius follows the larger of the x and z scales: radius 0.5
    // with scale (2, 1, 3) becomes 1.5.
    const float radialScale = std::max(s.x, s.z);
    switch (c.shape) {
        case ColliderShape::Box: {
            // Bullet wants half extents. Size (2, 4, 1) with scale (1, -1, 2) gives (1, 2, 1). The
            // lower limit below keeps a flat box from having zero thickness.
            const Vector3 half = Vector3::Scale(Abs(c.size), s) * 0.5f;
            auto box = std::make_unique<btBoxShape>(
                btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
            // Bullet keeps a margin outside boxes by default; keep it inside so that contact is at the faces.
            return box;
        }
        case ColliderShape::Sphere:
            // A Bullet sphere cannot be stretched, so the largest of the three scale axes is used
            // and the sphere covers the object in its longest direction.
            return std::make_unique<btSphereShape>(std::max(c.radius * std::max(radialScale, s.y), 1e-3f));
        case ColliderShape::Capsule: {
            const float r = std::max(c.radius * radialScale, 1e-3f);
            // Bullet's capsule height leaves out the two round caps, while the collider's height
            // includes them. Height 2 and radius 0.5 at scale 1 give a cylinder of 1; a height
            // below two radii gives 0, which is a sphere.
            const float cylinder = std::max(c.height * s.y - 2.0f * r, 0.0f);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Mesh: {
            const auto& mesh = c.Mesh();
            if (!mesh || mesh->indices.size() < 3) return nullptr;
            meshOut = std::make_unique<btTriangleMesh>();
            // Whole triangles only: 7 indices make 2 triangles and the last index is ignored.
            const size_t tris = mesh->indices.size() / 3;
            for (size_t t = 0; t < tris; ++t) {
                const uint32_t i0 = mesh->indices[t * 3], i1 = mesh->indices[t * 3 + 1], i2 = mesh->indices[t * 3 + 2];
                // A triangle that points past the end of the positions is left out, and the rest
                // of the mesh is still used.
                if (i0 >= mesh->positions.size() || i1 >= mesh->positions.size() || i2 >= mesh->positions.size())
                    continue;
                // Uses the signed scale, not its absolute value, because a mirrored mesh really
                // has a different shape.
                meshOut->addTriangle(ToBt(Vector3::Scale(mesh->positions[i0], scale)),
                                     ToBt(Vector3::Scale(mesh->positions[i1], scale)),
                                     ToBt(Vector3::Scale(mesh->positions[i2], scale)), false);
            }
            // With no usable triangle there is nothing to build a tree over. The caller gets null
            // and must make no Bullet object for this collider.
            if (meshOut->getNumTriangles() == 0) return nullptr;
            // The shape keeps a pointer to the triangle data rather than a copy, which is why the
            // data is handed out through meshOut. The two flags ask for a compressed tree and for
            // building it at once.
            return std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true, true);
        }
    }
    return nullptr;
}

}  // namespace

// ---- The world's bookkeeping -------------------------------------------------------------------------

struct PhysicsSystem::World {
    struct Body;
    struct Lone;

    // Who a Bullet object stands for; stored in its user pointer.
    struct Owner {
        // One of the two pointers is set: Sync fills body for a compound and lone for a single
        // collider, and the helpers below branch on which it is.
        Body* body = nullptr;
        Lone* lone = nullptr;
    };

    // The raw pointer is for comparing and quick access; ref tells whether the collider still
    // exists and has to be tested before the pointer is followed. The mesh is declared before the
    // shape so that the shape, which points into it, is destroyed first.
    struct Part {
        Collider* collider = nullptr;
        Ref<Collider> ref;
        ShapeKey key;
        std::unique_ptr<btTriangleMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
    };

    struct Body {
        Rigidbody* rb = nullptr;
        Ref<Rigidbody> ref;
        // Bullet's user pointer holds the address of this member, so a Body must stay where it is
        // in memory for as long as its Bullet object is in use.
        Owner owner;
        uint64_t order = 0;
        std::vector<Part> parts;  // child index of the compound = index here
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        // The layer of the first collider. The broad phase has one proxy for the whole compound
        // and filters by this value, while rays and triggers can look at the layer of a single
        // child.
        Layer layer = Layer::Default;
        bool kinematic = false;
        // The value as the game set it, before the lower limit is applied, so that PhysicsStep can
        // compare it with the component without seeing a false change.
        float mass = 1.0f;
        Vector3 com;
        // What the transform read back after physics last wrote it. A transform that differs from
        // this was moved by someone else.
        Vector3 writtenPos;
        Quaternion writtenRot;
        Vector3 prevPos, stepPos;  // the object's pose after the step before last, and after the last
        Quaternion prevRot, stepRot;
        bool drawnApplied = false;       // the transform holds the drawn pose
        std::vector<uint64_t> touching;  // contact keys of the previous step, sorted
        // Not owned. Detach takes them out of the world and forgets them.
        std::vector<btActionInterface*> actions;
    };

    // A collider with no body of its own: static scenery or a trigger.
    struct Lone {
        Part part;
        Owner owner;
        uint64_t order = 0;
        std::unique_ptr<btCollisionObject> object;
        Rigidbody* carrier = nullptr;  // a trigger riding on a body (not part of the body's shape)
        Vector3 pos;
        Quaternion rot;
        std::vector<Ref<Collider>> inside;  // triggers: colliders inside after the last step
        // Runs in parallel with inside, index for index, so both must be changed together. A
        // pointer here may be followed only when the reference at the same index is still alive.
        std::vector<Collider*> insideRaw;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    // Held through unique_ptr so that sorting or growing the list moves pointers and leaves the
    // entries, whose owner addresses Bullet holds, in place.
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<Lone>> statics;
    std::vector<std::unique_ptr<Lone>> triggers;
};

namespace {

using World = PhysicsSystem::World;

// Takes a body's Bullet object (and the actions stepped with it) out of the world.
void Detach(btDiscreteDynamicsWorld& world, World::Body& b) {
    // Actions go first because they work on the body that is about to be removed. After a rebuild
    // they have to be added again with AddBodyAction.
    for (btActionInterface* a : b.actions) world.removeAction(a);
    b.actions.clear();
    if (b.body) world.removeRigidBody(b.body.get());
    // The component may already be gone, in which case there is nobody to tell. Otherwise it must
    // drop its pointer, since the Bullet body is often freed right after this.
    if (b.ref) b.rb->SetBulletBody(nullptr);
}

// Assumes that a non-null user pointer in this world is an Owner. Objects added from elsewhere
// must leave it null, and callers must expect null.
World::Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<World::Owner*>(o->getUserPointer()) : nullptr;
}

bool IsDynamic(const World::Owner* o) { return o && o->body && !o->body->kinematic; }
bool IsTrigger(const World::Owner* o) { return o && o->lone && o->lone->part.key.trigger; }

Layer LayerOf(const World::Owner* o, int childIndex = -1) {
    if (!o) return Layer::Default;
    // A lone collider has one layer, so the child index, which may be a triangle number for a
    // mesh, is not used.
    if (o->lone) return o->lone->part.key.layer;
    if (childIndex >= 0 && childIndex < static_cast<int>(o->body->parts.size()))
        return o->body->parts[childIndex].key.layer;
    return o->body->layer;
}

Collider* ColliderOf(const World::Owner* o, int childIndex) {
    if (!o) return nullptr;
    if (o->lone) return o->lone->part.ref ? o->lone->part.collider : nullptr;
    auto& parts = o->body->parts;
    // An index outside the parts, such as Bullet's -1 for no child, falls back to the first part.
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) childIndex = 0;
    if (parts.empty()) return nullptr;
    // Null when the collider has died since the body was built, so callers must test the result.
    return parts[childIndex].ref ? parts[childIndex].collider : nullptr;
}

// Broad-phase pairs: a dynamic body is needed on one side; triggers never pair (they are queried after
// the step); layers that were told not to collide don't.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsSystem* system;
    explicit PairFilter(const PhysicsSystem* s) : system(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        // Bullet stores the collision object itself as the client object of its proxy.
        auto* b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // e.g. objects the vehicle layer adds on its own
        if (IsTrigger(a) || IsTrigger(b)) return false;
        if (!IsDynamic(a) && !IsDynamic(b)) return false;
        return system->LayersCollide(LayerOf(a), LayerOf(b));
    }
};

void Deliver(GameObject* target, const Collider& other) {
    if (!target || target->IsDestroying() || !target->ActiveInHierarchy()) return;
    // Walked by index with the size read again on each pass, because a handler may add components
    // to the object while it runs.
    const auto& comps = target->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        // One failing handler is logged and the remaining components still get the event.
        try {
            c->OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Error(std::string("OnTriggerEnter of ") + target->Name() + ": " + e.what());
        } catch (...) {
            Log::Error("OnTriggerEnter of " + target->Name() + ": unknown error");
        }
        // A handler may have switched the object off, and then the components after it are not
        // told.
        if (!target->ActiveInHierarchy()) return;
    }
}

uint64_t ContactKey(const btCollisionObject* other, int childIndex) {
    // The child index takes the low eight bits and the object's address the bits above. An object
    // at 0x1000 with child 3 gives 0x100003, so two children of one compound count as separate
    // contacts.
    return (reinterpret_cast<uintptr_t>(other) << 8) ^ static_cast<uint64_t>(childIndex & 0xff);
}

}  // namespace

// ---- The system ----------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<World>()) {
    // Row a, bit b says whether layers a and b collide. SetLayerCollision keeps the table
    // symmetric, so looking up either order gives the same answer.
    for (uint32_t& row : layerMatrix_) row = kAllLayers;
    MakeWorld();
    MarkDirty();
}

void PhysicsSystem::MakeWorld() {
    auto& w = *world_;
    // On the first call there is no world yet, but the lists are empty too, so neither loop
    // touches it.
    for (auto& b : w.bodies) Detach(*w.world, *b);
    for (auto* list : {&w.statics, &w.triggers})
        for (auto& l : *list) w.world->removeCollisionObject(l->object.get());
    w.bodies.clear();
    w.statics.clear();
    // Dropping the triggers also forgets who was inside them. What still overlaps after the
    // rebuild counts as entering again.
    w.triggers.clear();
    // Taken down from the user to the used: the world refers to the solver, broad phase and
    // dispatcher, and the dispatcher to the configuration. Building below goes the opposite way.
    w.world.reset();
    w.solver.reset();
    w.broadphase.reset();
    w.dispatcher.reset();
    w.config.reset();
    w.config = std::make_unique<btDefaultCollisionConfiguration>();
    w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
    w.broadphase = std::make_unique<btDbvtBroadphase>();
    w.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    w.world = std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), w.broadphase.get(), w.solver.get(),
                                                        w.config.get());
    // The filter holds nothing but a pointer to this system, so one instance serves each new
    // world. Setting it on the pair cache has to be repeated, because the cache is new.
    if (!w.filter) w.filter = std::make_unique<PairFilter>(this);
    w.world->getPairCache()->setOverlapFilterCallback(w.filter.get());
    w.world->setGravity(ToBt(gravity_));
    // Same results for the same inputs: no randomised solver order.
    w.world->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

PhysicsSystem::~PhysicsSystem() {
    // Objects leave the world before they are freed, and the world is freed before the member
    // objects it points to. Detach also clears the Bullet pointer of components that outlive the
    // system.
    for (auto& b : world_->bodies) Detach(*world_->world, *b);
    for (auto& s : world_->statics) world_->world->removeCollisionObject(s->object.get());
    for (auto& t : world_->triggers) world_->world->removeCollisionObject(t->object.get());
    world_->bodies.clear();
    world_->statics.clear();
    world_->triggers.clear();
    world_->world.reset();
}

PhysicsSystem* PhysicsSystem::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Get<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::AddListener(PhysicsStepListener* listener) {
    // A listener is kept once, so registering it twice does not make it run twice, and one removal
    // is enough.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void PhysicsSystem::RemoveListener(PhysicsStepListener* listener) { std::erase(listeners_, listener); }

void PhysicsSystem::AddStepListener(PhysicsStepListener* listener) {
    if (PhysicsSystem* physics = Instance()) physics->AddListener(listener);
}

void PhysicsSystem::RemoveStepListener(PhysicsStepListener* listener) {
    if (PhysicsSystem* physics = Instance()) physics->RemoveListener(listener);
}

void PhysicsSystem::MarkDirty() { gEpoch.fetch_add(1, std::memory_order_relaxed); }

btDiscreteDynamicsWorld* PhysicsSystem::BulletWorld() { return world_->world.get(); }

// Returns false while the body has no Bullet object, for example before the first Sync, and the
// caller has to try again later. An action that is already attached is not added twice and still
// returns true. The action stays the caller's property.
bool PhysicsSystem::AddBodyAction(Rigidbody* body, btActionInterface* action) {
    for (auto& b : world_->bodies) {
        if (b->ref && b->rb == body && b->body) {
            if (std::find(b->actions.begin(), b->actions.end(), action) == b->actions.end()) {
                b->actions.push_back(action);
                world_->world->addAction(action);
            }
            return true;
        }
    }
    return false;
}

void PhysicsSystem::RemoveBodyAction(btActionInterface* action) {
    for (auto& b : world_->bodies) {
        auto it = std::find(b->actions.begin(), b->actions.end(), action);
        if (it != b->actions.end()) {
            b->actions.erase(it);
            world_->world->removeAction(action);
        }
    }
}

void PhysicsSystem::SetGravity(Vector3 g) {
    gravity_ = g;
    world_->world->setGravity(ToBt(g));
    // Reaches sleeping bodies as well, which Bullet's own world setting passes over. PhysicsStep
    // sets gravity again before each step, which also keeps bodies with useGravity off at zero.
    for (auto& b : world_->bodies)
        if (b->ref && b->rb->useGravity && !b->kinematic) b->body->setGravity(ToBt(g));
}

void PhysicsSystem::SetLayerCollision(Layer a, Layer b, bool collide) {
    const int ia = static_cast<int>(a), ib = static_cast<int>(b);
    if (collide) {
        // Both rows are written: for layers 2 and 5, bit 5 of row 2 and bit 2 of row 5. Layer
        // numbers must stay below 32, the width of a row.
        layerMatrix_[ia] |= 1u << ib;
        layerMatrix_[ib] |= 1u << ia;
    } else {
        layerMatrix_[ia] &= ~(1u << ib);
        layerMatrix_[ib] &= ~(1u << ia);
    }
    // Pairs already made by the broad phase are dropped and remade under the new rule.
    for (auto& b : world_->bodies) world_->world->refreshBroadphaseProxy(b->body.get());
}

bool PhysicsSystem::LayersCollide(Layer a, Layer b) const {
    return (layerMatrix_[static_cast<int>(a)] >> static_cast<int>(b)) & 1u;
}

// A new scene starts from a fresh Bullet world, so that its run does not depend on what came before
// (Bullet's caches and pair order carry history).
void PhysicsSystem::SceneUnloading() {
    // The world is not replaced here but in the next Sync, which PhysicsStep is sure to reach
    // because of the raised epoch.
    freshWorld_ = true;
    MarkDirty();
}

namespace {

template <class Entries>
void EraseIf(Entries& entries, btDiscreteDynamicsWorld* world, const std::function<bool(World::Lone&)>& pred) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (pred(**it)) {
            // The Bullet object has to leave the world before erase frees it, or the world would
            // keep a dangling pointer.
            world->removeCollisionObject((*it)->object.get());
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void PhysicsSystem::ObjectDestroyed(GameObject* object) {
    // The object's components are freed at the end of the frame: take their Bullet objects out now.
    auto& w = *world_;
    for (auto it = w.bodies.begin(); it != w.bodies.end();) {
        World::Body& b = **it;
        // The reference is tested first, since the raw pointer may be followed only while the
        // component exists.
        bool gone = !b.ref || b.rb->gameObject() == object;
        if (gone) {
            Detach(*w.world, b);
            it = w.bodies.erase(it);
            continue;
        }
        // A child collider of a surviving body: rebuild that body at the next step.
        for (auto& p : b.parts)
            if (!p.ref || p.collider->gameObject() == object) p.ref.Reset();
        ++it;
    }
    // Both kinds of lone collider are dropped when their component is dead or sits on the object
    // being destroyed.
    auto lonePred = [object](World::Lone& l) { return !l.part.ref || l.part.collider->gameObject() == object; };
    EraseIf(w.statics, w.world.get(), lonePred);
    EraseIf(w.triggers, w.world.get(), lonePred);
    for (auto& t : w.triggers) {
        for (size_t i = 0; i < t->inside.size();) {
            // Forgetting the collider keeps a later one that is allocated at the same address from
            // being taken for one already inside.
            if (!t->inside[i] || t->insideRaw[i]->gameObject() == object) {
                t->inside.erase(t->inside.begin() + i);
                t->insideRaw.erase(t->insideRaw.begin() + i);
            } else {
                ++i;
            }
        }
    }
    MarkDirty();
}

// ---- Keeping the world in step with the scene ------------------------------------------------------------

namespace {

struct Wanted {
    Collider* collider;
    Rigidbody* body;  // owning body for solid colliders; the carrying body for triggers
};

// Drag is a decay rate per second: speed falls by exp(-drag * t). Bullet takes the fraction lost per second.
void ApplyDamping(btRigidBody& body, const Rigidbody& rb) {
    // Drag 1 gives 1 - exp(-1) = 0.632. Bullet multiplies the speed by (1 - 0.632) to the power of
    // dt, so a step of 0.02 s leaves 0.98 of it, which is exp(-0.02). Negative drag counts as
    // none.
    body.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
}

bool ActiveCollider(const Collider* c) { return c && !c->IsDestroying() && c->IsActiveAndEnabled(); }

bool ActiveBody(const Rigidbody* rb) { return rb && !rb->IsDestroying() && rb->IsActiveAndEnabled() && !rb->isStatic; }

Rigidbody* OwningBody(const Collider* c) {
    // Climbs from the collider's own object to its parents and takes the nearest enabled body. A
    // disabled body is passed over, but a static one ends the search with null, which makes the
    // collider plain scenery.
    for (GameObject* o = c->gameObject(); o; o = o->Parent()) {
        auto* rb = o->GetComponent<Rigidbody>();
        if (rb && !rb->IsDestroying() && rb->Enabled()) return rb->isStatic ? nullptr : rb;
    }
    return nullptr;
}

// The collider's pose relative to its body's object (centre offset included, scale applied).
void LocalPose(const Collider& c, const Transform& bodyT, Vector3& pos, Quaternion& rot) {
    const Transform& t = *c.transform();
    const Vector3 worldCenter = t.TransformPoint(c.center);
    const Quaternion inv = bodyT.rotation().Inverse();
    // The offset is measured in world units and only turned into the body's axes. With the body at
    // x = 10 and the centre at x = 12, unrotated, it is 2 whatever the body's scale, because the
    // shapes already contain the scale.
    pos = inv * (worldCenter - bodyT.position());
    rot = (inv * t.rotation()).Normalized();
}

void WorldPose(const Collider& c, Vector3& pos, Quaternion& rot) {
    const Transform& t = *c.transform();
    // A mesh shape is built from its vertices without the centre offset, so its Bullet object sits
    // at the transform's position itself.
    pos = c.shape == ColliderShape::Mesh ? t.position() : t.TransformPoint(c.center);
    rot = t.rotation();
}

// Moves a static collider's or trigger's Bullet object to where its transform now is.
void FollowTransform(btDiscreteDynamicsWorld& world, World::Lone& l) {
    // The collider must be alive here. An unchanged pose returns early, so scenery that stands
    // still costs one comparison.
    Vector3 pos;
    Quaternion rot;
    WorldPose(*l.part.collider, pos, rot);
    if (pos == l.pos && rot == l.rot) return;
    l.pos = pos;
    l.rot = rot;
    l.object->setWorldTransform(ToBt(pos, rot));
    // Rays and contact tests find objects through these bounds, so old bounds would miss the
    // object at its new place.
    world.updateSingleAabb(l.object.get());
}

}  // namespace

void PhysicsSystem::Sync() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    auto& w = *world_;
    // Read before the scene is looked at: a MarkDirty that comes during this work leaves the
    // epochs different and brings another Sync.
    seenEpoch_ = gEpoch.load(std::memory_order_relaxed);
    if (freshWorld_) {
        freshWorld_ = false;
        // This drops the old bodies as well, so bodies that live on into the new scene are built
        // afresh and do not keep their Bullet velocity.
        MakeWorld();
    }

    // What the scene holds now, in creation order.
    std::vector<Rigidbody*> wantBodies;
    std::vector<Wanted> wantColliders;
    for (GameObject* o : engine->Objects()) {
        if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (ActiveBody(rb)) {
                wantBodies.push_back(rb);
                break;  // one body per object
            }
        for (Collider* c : o->GetComponents<Collider>())
            if (ActiveCollider(c)) wantColliders.push_back({c, OwningBody(c)});
    }

    // Bodies: drop those that went away, keep the rest, then make the new ones.
    std::unordered_map<const Rigidbody*, World::Body*> bodyOf;
    for (auto it = w.bodies.begin(); it != w.bodies.end();) {
        World::Body& b = **it;
        if (!b.ref || std::find(wantBodies.begin(), wantBodies.end(), b.rb) == wantBodies.end()) {
            Detach(*w.world, b);
            it = w.bodies.erase(it);
        } else {
            // Kept by address, which stays valid when the vector shifts its unique_ptrs.
            bodyOf[b.rb] = &b;
            ++it;
        }
    }
    // Meshes are left out of compounds: a solid mesh under a body becomes a lone static object
    // that follows its transform.
    std::unordered_map<const Rigidbody*, std::vector<Collider*>> partsOf;
    for (const Wanted& wc : wantColliders)
        if (!wc.collider->isTrigger && wc.body && ActiveBody(wc.body) && wc.collider->shape != ColliderShape::Mesh)
            partsOf[wc.body].push_back(wc.collider);

    for (Rigidbody* rb : wantBodies) {
        World::Body* b = bodyOf.count(rb) ? bodyOf[rb] : nullptr;
        const auto& cols = partsOf[rb];
        // Rebuild the compound when its colliders changed.
        bool same = b && b->parts.size() == cols.size();
        // The parts are compared in scene order, so a different order of the same colliders also
        // counts as a change. A child's index in the compound must match its index in parts.
        if (same) {
            for (size_t i = 0; i < cols.size() && same; ++i) {
                const World::Part& p = b->parts[i];
                if (!p.ref || p.collider != cols[i])
                    same = false;
                else {
                    ShapeKey k = KeyOf(*cols[i]);
                    // A child collider that was moved relative to its body shows up here, through
                    // a pose computed afresh.
                    LocalPose(*cols[i], *rb->transform(), k.localPos, k.localRot);
                    same = k == p.key;
                }
            }
            same = same && b->com == rb->centerOfMass;
        }
        if (same) continue;
        if (cols.empty()) {
            if (b) {
                Detach(*w.world, *b);
                // Looked up again because the vector may have shifted. The map entry goes too, as
                // it would point at a freed Body.
                w.bodies.erase(std::find_if(w.bodies.begin(), w.bodies.end(), [b](auto& e) { return e.get() == b; }));
                bodyOf.erase(rb);
            }
            continue;  // a body with nothing to collide with is not simulated
        }
        Vector3 keepV, keepW;
        bool keep = false;
        if (b) {
            // A rebuild, for a new collider size for instance, should not stop a moving body, so
            // its speed is carried over to the new Bullet object.
            keepV = FromBt(b->body->getLinearVelocity());
            keepW = FromBt(b->body->getAngularVelocity());
            keep = true;
            Detach(*w.world, *b);
        } else {
            auto fresh = std::make_unique<World::Body>();
            b = fresh.get();
            w.bodies.push_back(std::move(fresh));
            bodyOf[rb] = b;
        }
        b->rb = rb;
        b->ref = Ref<Rigidbody>(rb);
        b->owner.body = b;
        b->order = rb->gameObject()->CreationIndex();
        b->com = rb->centerOfMass;
        // The old Bullet body still points at the old compound and its child shapes, which are
        // freed from here on. That is why it was detached above.
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(cols.size()));
        b->parts.clear();
        b->layer = cols.front()->layer;
        float friction = 0, restitution = 0;
        for (Collider* c : cols) {
            World::Part p;
            p.collider = c;
            p.ref = Ref<Collider>(c);
            p.key = KeyOf(*c);
            LocalPose(*c, *rb->transform(), p.key.localPos, p.key.localRot);
            p.shape = BuildShape(*c, p.key.scale, p.mesh);
            if (!p.shape) continue;
            // Bullet puts a body's origin at its centre of mass, so each child moves the other
            // way. With a centre of mass at (0, -0.5, 0), a collider at the object's origin
            // becomes a child at (0, 0.5, 0).
            b->compound->addChildShape(ToBt(p.key.localPos - b->com, p.key.localRot), p.shape.get());
            // The Bullet body has one friction and one restitution for all its children, so the
            // largest values win.
            friction = std::max(friction, c->friction);
            restitution = std::max(restitution, c->restitution);
            b->parts.push_back(std::move(p));
        }
        b->kinematic = rb->isKinematic;
        b->mass = rb->mass;
        // Mass 0 means immovable to Bullet, which suits a kinematic body. The lower limit keeps a
        // dynamic body with mass 0 from turning into scenery.
        const float mass = b->kinematic ? 0.0f : std::max(rb->mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        // Bullet estimates a compound's inertia from its bounding box, so the value depends on the
        // children added above and must be computed after them.
        if (mass > 0) b->compound->calculateLocalInertia(mass, inertia);
        const Transform& t = *rb->transform();
        const btTransform start = ToBt(t.position() + t.rotation() * b->com, t.rotation());
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->compound.get(), inertia);
        info.m_startWorldTransform = start;
        info.m_friction = friction;
        info.m_restitution = restitution;
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(&b->owner);
        if (b->kinematic) {
            b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Set before the body is added. Bullet works out a kinematic body's speed from its
            // movement between steps, and a sleeping one would be left out, so it would not push
            // others properly.
            b->body->setActivationState(DISABLE_DEACTIVATION);
        }
        ApplyDamping(*b->body, *rb);
        w.world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Has to come after addRigidBody, which gives a dynamic body the world's gravity and would
        // overwrite an earlier value.
        if (!rb->useGravity || b->kinematic)
            b->body->setGravity(btVector3(0, 0, 0));
        else
            b->body->setGravity(ToBt(gravity_));
        rb->SetBulletBody(b->body.get());
        if (keep && !b->kinematic) {
            b->body->setLinearVelocity(ToBt(keepV));
            b->body->setAngularVelocity(ToBt(keepW));
        }
        // A velocity stored on the component replaces the one carried over from the old Bullet
        // body.
        if (rb->hasPendingVelocity_ && !b->kinematic) {
            b->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
            b->body->setAngularVelocity(ToBt(rb->pendingAngular_));
        }
        // Cleared for kinematic bodies too, where the value was not applied, so that it does not
        // appear when the body later turns dynamic.
        rb->hasPendingVelocity_ = false;
        // Recording the current pose as written keeps the next step from taking it for a teleport,
        // and equal previous and last poses make drawing start here rather than slide in.
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
        b->prevPos = b->stepPos = b->writtenPos;
        b->prevRot = b->stepRot = b->writtenRot;
        b->drawnApplied = false;
        // With no remembered contacts, whatever the body touches in the next step is reported as
        // entered.
        b->touching.clear();
    }
    // Later loops write transforms and report contacts in this order, so it follows creation and
    // not the moment a body was last rebuilt.
    std::sort(w.bodies.begin(), w.bodies.end(), [](auto& a, auto& b) { return a->order < b->order; });

    // Static scenery and triggers: one Bullet object per collider.
    auto syncLones = [&](std::vector<std::unique_ptr<World::Lone>>& list, bool triggers) {
        std::vector<const Wanted*> want;
        for (const Wanted& wc : wantColliders) {
            if (wc.collider->isTrigger != triggers) continue;
            if (!triggers && wc.body && wc.collider->shape != ColliderShape::Mesh) continue;  // part of a body
            want.push_back(&wc);
        }
        // The present entries are set aside by collider, then taken back one by one. Whatever
        // remains at the end is no longer wanted and is removed.
        std::unordered_map<const Collider*, std::unique_ptr<World::Lone>> old;
        for (auto& l : list) {
            if (l->part.ref)
                old[l->part.collider] = std::move(l);
            else
                w.world->removeCollisionObject(l->object.get());
        }
        list.clear();
        for (const Wanted* wc : want) {
            Collider* c = wc->collider;
            auto found = old.find(c);
            ShapeKey key = KeyOf(*c);
            // An unchanged collider keeps its Bullet object. Its pose is not compared here, since
            // PhysicsStep moves it with FollowTransform.
            if (found != old.end() && found->second->part.key == key) {
                found->second->carrier = wc->body;
                list.push_back(std::move(found->second));
                old.erase(found);
                continue;
            }
            auto l = std::make_unique<World::Lone>();
            if (found != old.end()) {
                // The new trigger inherits who was inside, so resizing a trigger does not send
                // enter events again to colliders that were there already.
                l->inside = std::move(found->second->inside);
                l->insideRaw = std::move(found->second->insideRaw);
                w.world->removeCollisionObject(found->second->object.get());
                old.erase(found);
            }
            l->part.collider = c;
            l->part.ref = Ref<Collider>(c);
            l->part.key = key;
            l->part.shape = BuildShape(*c, key.scale, l->part.mesh);
            if (!l->part.shape) {
                if (c->shape == ColliderShape::Mesh)
                    Log::Warning("collider on " + c->gameObject()->Name() + " has no triangles");
                continue;
            }
            l->owner.lone = l.get();
            l->order = c->gameObject()->CreationIndex();
            l->carrier = wc->body;
            l->object = std::make_unique<btCollisionObject>();
            l->object->setCollisionShape(l->part.shape.get());
            l->object->setUserPointer(&l->owner);
            l->object->setFriction(c->friction);
            l->object->setRestitution(c->restitution);
            WorldPose(*c, l->pos, l->rot);
            l->object->setWorldTransform(ToBt(l->pos, l->rot));
            if (triggers)
                l->object->setCollisionFlags(l->object->getCollisionFlags() |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
            l->object->setCollisionFlags(l->object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            w.world->addCollisionObject(l->object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
            list.push_back(std::move(l));
        }
        // These Bullet objects are freed when the map goes out of scope, so they must leave the
        // world first.
        for (auto& [c, l] : old) w.world->removeCollisionObject(l->object.get());
        // Stable, so that several colliders on one object, which share a creation index, stay in
        // component order.
        std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a->order < b->order; });
    };
    syncLones(w.statics, false);
    syncLones(w.triggers, true);
}

// ---- Stepping ----------------------------------------------------------------------------------------

void PhysicsSystem::PhysicsStep(float dt) {
    // Order matters throughout: sync first so that the bodies match live components, then game
    // poses in, the step, poses out, contacts, and the second listener call last, when the results
    // are complete.
    auto& w = *world_;
    bool dirty = gEpoch.load(std::memory_order_relaxed) != seenEpoch_;
    // A collider whose size, layer or kind changed, or a body whose mass or kind changed, is rebuilt.
    if (!dirty) {
        for (auto& b : w.bodies) {
            // These members of a body are not part of a collider's key, so they are compared
            // separately. The dead reference comes first and stops the rest from being read.
            if (!b->ref || b->rb->isKinematic != b->kinematic || b->rb->mass != b->mass ||
                b->rb->centerOfMass != b->com) {
                dirty = true;
                break;
            }
            for (auto& p : b->parts) {
                if (!p.ref) {
                    dirty = true;
                    break;
                }
                ShapeKey k = KeyOf(*p.collider);
                // The stored local pose is copied in and so does not take part in this check.
                // Recomputed from world poses, it could differ by rounding as the body moves; Sync
                // is the place that compares it.
                k.localPos = p.key.localPos;
                k.localRot = p.key.localRot;
                if (!(k == p.key)) {
                    dirty = true;
                    break;
                }
            }
            if (dirty) break;
        }
    }
    if (!dirty) {
        // The inner break leaves one list only, so the flag is tested again before the second list
        // is walked.
        for (auto* list : {&w.statics, &w.triggers}) {
            for (auto& l : *list)
                if (!l->part.ref || !(KeyOf(*l->part.collider) == l->part.key)) {
                    dirty = true;
                    break;
                }
            if (dirty) break;
        }
    }
    if (dirty) Sync();

    // The game's side of the bodies: kinematic poses, teleports, gravity and damping.
    for (auto& b : w.bodies) {
        Rigidbody* rb = b->rb;
        const Transform& t = *rb->transform();
        const Vector3 pos = t.position();
        const Quaternion rot = t.rotation();
        if (b->kinematic) {
            // The game moves a kinematic body through its transform. Bullet is given the centre of
            // mass, which is the object's position plus the turned offset.
            b->body->setWorldTransform(ToBt(pos + rot * b->com, rot));
        } else {
            // An exact comparison works because the written pose was read back from the transform.
            // A difference means that the game moved the body, which then jumps there and keeps
            // its velocity.
            if (!(pos == b->writtenPos) || !(rot == b->writtenRot)) {
                b->body->setWorldTransform(ToBt(pos + rot * b->com, rot));
                b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
                // A sleeping body would otherwise hang in the air at its new place.
                b->body->activate(true);
                w.world->updateSingleAabb(b->body.get());
                b->prevPos = b->stepPos = pos;  // a teleport is not drawn as a slide
                b->prevRot = b->stepRot = rot;
            }
            // Repeated on each step, so a change to useGravity or to the drags takes effect
            // without a rebuild.
            b->body->setGravity(rb->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
            ApplyDamping(*b->body, *rb);
        }
    }
    // Done before the step, so that bodies collide with scenery at its present place.
    for (auto* list : {&w.statics, &w.triggers})
        for (auto& l : *list) FollowTransform(*w.world, *l);

    // A listener may add or remove listeners: walk a copy, skipping those that went.
    std::vector<PhysicsStepListener*> listeners = listeners_;
    auto stillListening = [this](PhysicsStepListener* l) {
        return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
    };
    for (PhysicsStepListener* l : listeners)
        if (stillListening(l)) l->BeforePhysicsStep(*this, dt);

    // With zero substeps Bullet makes one step of exactly dt and does no time-keeping of its own,
    // so one call here is one physics step.
    w.world->stepSimulation(dt, 0, dt);
    ++stepCount_;

    // Dynamic bodies write their poses back.
    for (auto& b : w.bodies) {
        if (b->kinematic) continue;
        const btTransform& bt = b->body->getWorldTransform();
        const Quaternion rot = FromBt(bt.getRotation());
        // Undoes the centre of mass offset. With the offset (0, -0.5, 0) and no rotation, a Bullet
        // origin at y = 1.5 puts the object at y = 2.
        const Vector3 pos = FromBt(bt.getOrigin()) - rot * b->com;
        Transform& t = *b->rb->transform();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Read back rather than copied from pos, because the transform may round what it is given
        // and later comparisons are exact.
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
        // The last pose becomes the one before it. Render and DrawnPose blend between these two.
        b->prevPos = b->stepPos;
        b->prevRot = b->stepRot;
        b->stepPos = b->writtenPos;
        b->stepRot = b->writtenRot;
        b->drawnApplied = false;
    }

    // Contacts of this step, for each body.
    std::unordered_map<const World::Body*, std::vector<uint64_t>> nowTouching;
    for (auto& b : w.bodies) b->rb->collisions_.clear();
    const int manifolds = w.dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = w.dispatcher->getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        // Bullet keeps a manifold while the bounds overlap, even when the shapes do not touch.
        if (n == 0) continue;
        auto* o0 = OwnerOf(man->getBody0());
        auto* o1 = OwnerOf(man->getBody1());
        if (!o0 || !o1) continue;
        // Each manifold is looked at from both ends, so two bodies that touch both get a report. A
        // lone collider has no body to report to and is passed over.
        for (int side = 0; side < 2; ++side) {
            World::Owner* self = side == 0 ? o0 : o1;
            World::Owner* other = side == 0 ? o1 : o0;
            if (!self->body || !self->body->ref) continue;
            const btCollisionObject* otherObj = side == 0 ? man->getBody1() : man->getBody0();
            // One report per collider of the other side.
            std::vector<Collision> reports;
            std::vector<int> childOf;
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& pt = man->getContactPoint(i);
                // Bullet also keeps points whose surfaces are slightly apart. A gap of up to 0.01
                // still counts as contact, which keeps resting bodies from flickering between
                // touching and not.
                if (pt.getDistance() > 0.01f) continue;
                const int otherChild = side == 0 ? pt.m_index1 : pt.m_index0;
                // For a lone mesh the index is a triangle number. Using 0 instead joins its
                // triangles into one report, while children of a compound stay separate.
                const int key = other->body ? otherChild : 0;
                auto found = std::find(childOf.begin(), childOf.end(), key);
                Collision* c;
                if (found == childOf.end()) {
                    childOf.push_back(key);
                    reports.emplace_back();
                    c = &reports.back();
                    Collider* oc = ColliderOf(other, otherChild);
                    c->other = Ref<Collider>(oc);
                    c->otherObject = oc ? oc->gameObject() : nullptr;
                    // The point lies on this body's own surface and, like the normal, comes from
                    // the first point found. Further points add only their impulse.
                    c->point = FromBt(side == 0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                    // Bullet's normal points from B to A.
                    c->normal = FromBt(side == 0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                } else {
                    c = &reports[found - childOf.begin()];
                }
                c->impulse += pt.getAppliedImpulse();
            }
            auto& prev = self->body->touching;
            for (size_t r = 0; r < reports.size(); ++r) {
                const uint64_t key = ContactKey(otherObj, childOf[r]);
                // Binary search relies on the sorted order established at the end of the previous
                // step.
                reports[r].entered = !std::binary_search(prev.begin(), prev.end(), key);
                nowTouching[self->body].push_back(key);
                self->body->rb->collisions_.push_back(std::move(reports[r]));
            }
        }
    }
    for (auto& b : w.bodies) {
        // Looking up a body without contacts creates an empty list, and that is what clears its
        // old keys.
        auto& now = nowTouching[b.get()];
        std::sort(now.begin(), now.end());
        b->touching = std::move(now);
    }

    for (PhysicsStepListener* l : listeners)
        if (stillListening(l)) l->AfterPhysicsStep(*this, dt);
}

namespace {

// Collects the colliders touching one trigger.
struct TriggerQuery : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* trigger;
    World::Lone* lone;
    const PhysicsSystem* system;
    std::vector<Collider*> found;

    // Replaces Bullet's own group test. The contact test searches by bounds and not through stored
    // pairs, so triggers are found although PairFilter makes no pairs for them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = OwnerOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!o || IsTrigger(o)) return false;
        // Scenery never enters a free trigger; a trigger carried by a body does touch scenery.
        if (o->lone && !lone->carrier) return false;
        if (o->body && lone->carrier && o->body->rb == lone->carrier) return false;  // its own body
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance means the shapes are near but do not touch.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the two objects in either order, so the trigger's side has to be found
        // first.
        const bool firstIsTrigger = w0->getCollisionObject() == trigger;
        const btCollisionObjectWrapper* ow = firstIsTrigger ? w1 : w0;
        const int index = firstIsTrigger ? index1 : index0;
        auto* o = OwnerOf(ow->getCollisionObject());
        Collider* c = nullptr;
        if (o && o->body) {
            // The wrapper of a compound's child carries that child's shape.
            for (auto& p : o->body->parts)
                if (p.shape.get() == ow->getCollisionShape()) c = p.ref ? p.collider : nullptr;
            // Reached when no child shape matches or the matching collider has died; the index
            // then decides.
            if (!c) c = ColliderOf(o, index);
        } else {
            c = ColliderOf(o, index);
        }
        if (!c) return 0;
        const Layer otherLayer = o->body ? LayerOf(o, index) : LayerOf(o);
        if (!system->LayersCollide(lone->part.key.layer, otherLayer)) return 0;
        // Several contact points may belong to one collider, which is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

void PhysicsSystem::AfterPhysicsStep() {
    auto& w = *world_;
    struct Entry {
        Ref<Collider> trigger, other;
        uint64_t triggerOrder, otherOrder;
        size_t otherComponent;
    };
    // Events are gathered first and sent after the loop over the triggers, because handlers can
    // destroy objects and so change the lists being walked.
    std::vector<Entry> entries;
    for (auto& t : w.triggers) {
        if (!t->part.ref) continue;
        FollowTransform(*w.world, *t);  // a trigger riding on a body moved with it in this step
        TriggerQuery q;
        q.trigger = t->object.get();
        q.lone = t.get();
        q.system = this;
        w.world->contactTest(t->object.get(), q);
        std::sort(q.found.begin(), q.found.end(), [](Collider* a, Collider* b) {
            return a->gameObject()->CreationIndex() < b->gameObject()->CreationIndex();
        });
        std::vector<Ref<Collider>> inside;
        for (Collider* c : q.found) {
            inside.emplace_back(c);
            // Only newcomers make an event. The old pointers are compared here, not followed.
            if (std::find(t->insideRaw.begin(), t->insideRaw.end(), c) != t->insideRaw.end()) continue;
            size_t index = 0;
            // The position among its object's components orders two colliders that share a
            // creation index.
            const auto& comps = c->gameObject()->Components();
            for (size_t i = 0; i < comps.size(); ++i)
                if (comps[i].get() == c) index = i;
            entries.push_back(
                {Ref<Collider>(t->part.collider), Ref<Collider>(c), t->order, c->gameObject()->CreationIndex(), index});
        }
        t->inside = std::move(inside);
        t->insideRaw = std::move(q.found);
    }
    if (entries.empty()) return;
    // Sorted by trigger, then by the other object, then by component, so the events come in an
    // order that does not depend on how Bullet found the contacts.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.triggerOrder != b.triggerOrder) return a.triggerOrder < b.triggerOrder;
        if (a.otherOrder != b.otherOrder) return a.otherOrder < b.otherOrder;
        return a.otherComponent < b.otherComponent;
    });
    for (const Entry& e : entries) {
        Collider* trig = e.trigger.Get();
        Collider* other = e.other.Get();
        // An earlier handler in this loop may have destroyed or disabled either side.
        if (!trig || !other || !ActiveCollider(trig) || !ActiveCollider(other)) continue;
        Deliver(trig->gameObject(), *other);
        // Tested again because the delivery just made may have removed one of the two.
        if (!e.trigger || !e.other) continue;
        Deliver(other->gameObject(), *trig);
        Rigidbody* body = other->attachedRigidbody();
        // A body on a parent object is told as well. When it sits on the collider's own object,
        // that object has already had the event.
        if (body && body->gameObject() != other->gameObject() && e.trigger) Deliver(body->gameObject(), *trig);
    }
}

// ---- Drawing between steps ------------------------------------------------------------------------------

namespace {
float StepFraction() {
    if (Time::fixedDeltaTime <= 0) return 1.0f;
    // The share of a step passed since the last one. With steps of 0.02, a last step at 1.00 and
    // the time at 1.005, it is 0.25. Poses are blended from the step before last, so drawing runs
    // up to one step behind the physics.
    return mathf::Clamp01((Time::time - Time::fixedTime) / Time::fixedDeltaTime);
}
}  // namespace

void PhysicsSystem::DrawnPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const {
    // The transform's pose is the answer when interpolation is off, and for kinematic bodies and
    // those without a Bullet body. Nothing is written to the transform here.
    position = body.transform()->position();
    rotation = body.transform()->rotation();
    if (!interpolation_) return;
    for (const auto& b : world_->bodies) {
        if (b->rb != &body || !b->ref || b->kinematic) continue;
        const float a = StepFraction();
        position = Vector3::Lerp(b->prevPos, b->stepPos, a);
        rotation = Quaternion::Slerp(b->prevRot, b->stepRot, a);
        return;
    }
}

void PhysicsSystem::Render() {
    if (!interpolation_) return;
    const float a = StepFraction();
    for (auto& b : world_->bodies) {
        if (!b->ref || b->kinematic) continue;
        Transform& t = *b->rb->transform();
        // Only while the game left the transform as the physics wrote it.
        if (!(t.position() == b->writtenPos) || !(t.rotation() == b->writtenRot)) continue;
        t.SetPosition(Vector3::Lerp(b->prevPos, b->stepPos, a));
        t.SetRotation(Quaternion::Slerp(b->prevRot, b->stepRot, a));
        // The drawn pose is recorded as written, so that BeginFrame can tell whether the game has
        // moved the object since.
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
        b->drawnApplied = true;
    }
}

void PhysicsSystem::BeginFrame() {
    // Game code sees the physics pose again.
    for (auto& b : world_->bodies) {
        // Does not look at the interpolation setting, so a drawn pose is still taken back after
        // interpolation has been switched off.
        if (!b->drawnApplied || !b->ref) continue;
        b->drawnApplied = false;
        Transform& t = *b->rb->transform();
        // If the game moved the object after drawing, its pose stays, and the next PhysicsStep
        // treats it as a teleport.
        if (!(t.position() == b->writtenPos) || !(t.rotation() == b->writtenRot)) continue;
        t.SetPosition(b->stepPos);
        t.SetRotation(b->stepRot);
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
    }
}

// ---- Queries -------------------------------------------------------------------------------------------

namespace {

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsSystem* system;
    uint32_t mask;
    bool hitTriggers;
    const Rigidbody* ignore;
    // The child of the closest hit so far, or -1 when that hit is not on a body.
    int childIndex = -1;
    RayQuery(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = OwnerOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Objects without an owner have no collider to report, so rays pass through them.
        if (!o) return false;
        if (IsTrigger(o) && !hitTriggers) return false;
        if (o->body && ignore && o->body->rb == ignore) return false;
        if (o->lone) return (mask >> static_cast<int>(o->lone->part.key.layer)) & 1u;
        return true;  // per-child layers are checked on the hit
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        auto* o = OwnerOf(r.m_collisionObject);
        int child = -1;
        if (o && o->body) {
            // For a compound Bullet puts the child's index in the field that holds the triangle
            // number for a mesh.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            // Returning the present closest fraction leaves the search as it was, so a collider
            // behind the rejected child can still be hit.
            if (!((mask >> static_cast<int>(LayerOf(o, child))) & 1u)) return m_closestHitFraction;
        }
        const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        // Stored after the base class has accepted the hit, so it belongs to the same hit as the
        // point and normal.
        childIndex = child;
        return f;
    }
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                            bool hitTriggers, const Rigidbody* ignore) {
    const Vector3 dir = direction.Normalized();
    // A zero direction has no ray. Writing the distance test as a negation also turns away NaN.
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayQuery q(from, to);
    q.system = this;
    q.mask = layerMask;
    q.hitTriggers = hitTriggers;
    q.ignore = ignore;
    world_->world->rayTest(from, to, q);
    if (!q.hasHit()) return false;
    auto* o = OwnerOf(q.m_collisionObject);
    hit.point = FromBt(q.m_hitPointWorld);
    hit.normal = FromBt(q.m_hitNormalWorld).Normalized();
    // The fraction runs along the whole ray: 0.25 of a maximum of 20 is a distance of 5. This
    // holds because the direction was normalised.
    hit.distance = q.m_closestHitFraction * maxDistance;
    hit.collider = ColliderOf(o, q.childIndex);
    // For a lone collider this is the body carrying it, which is null for plain scenery.
    hit.rigidbody = o && o->body && o->body->ref ? o->body->rb : (o && o->lone ? o->lone->carrier : nullptr);
    return true;
}

}  // namespace sl
