#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;
class btActionInterface;

namespace sl {

class PhysicsSystem;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;    // valid for the frame of the query
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// Code that works on Bullet's objects around each step (the raycast vehicles). Each world has its own
// listeners, called in the order they were added, whether or not their component is enabled.
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    virtual void BeforePhysicsStep(PhysicsSystem& /*physics*/, float /*dt*/) {}  // the world is in step with the scene
    virtual void AfterPhysicsStep(PhysicsSystem& /*physics*/, float /*dt*/) {}   // poses are written back
};

// The physics world (Bullet). Add it to the engine once; it finds the colliders and bodies of active
// objects by itself, steps the world once per fixed step after every FixedUpdate, writes dynamic bodies'
// poses back into their transforms, and then reports trigger entries:
//  - each collider that entered a trigger since the last step is reported once, as
//    OnTriggerEnter(collider) on the enabled components of the trigger's object, and as
//    OnTriggerEnter(trigger) on the enabled components of the entering collider's object and, when that
//    differs, its body's object;
//  - leaving and entering again is a new entry;
//  - a pair needs a body (dynamic or kinematic) on one side: static scenery never enters a static trigger;
//  - entries of one step are delivered ordered by the trigger's object creation, then the entering
//    object's creation.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The physics of the current engine (its registry's PhysicsSystem), or null.
    static PhysicsSystem* Instance();

    void BeginFrame() override;
    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;
    void Render() override;
    void SceneUnloading() override;
    void ObjectDestroyed(GameObject* object) override;

    // Drawing between steps: with interpolation on, dynamic bodies are drawn part of the way from their
    // previous step's pose to the last one, by how far the frame is into the next step, so that a 50 Hz
    // physics looks smooth at any frame rate. Game code always reads the physics pose; only the frame's
    // drawing (the Render hooks, which must come after this system's) sees the drawn one. Add the system
    // before the renderer for this.
    void SetInterpolation(bool on) { interpolation_ = on; }
    bool Interpolation() const { return interpolation_; }
    // The pose a body is drawn at this frame (its transform's pose when not interpolated).
    void DrawnPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const;

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // Layers that do not collide pass through each other (and do not trigger).
    void SetLayerCollision(Layer a, Layer b, bool collide);
    bool LayersCollide(Layer a, Layer b) const;

    // The closest hit along a ray within maxDistance, on colliders whose layer is in layerMask;
    // triggers are skipped unless asked for, and so is the `ignore` body.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                 bool hitTriggers = false, const Rigidbody* ignore = nullptr);

    // Brings the world up to date with the scene now (normally done at the start of each step).
    void Sync();

    btDiscreteDynamicsWorld* BulletWorld();
    // A Bullet action (a raycast vehicle) stepped with a body. It leaves the world with the body (when the
    // body is disabled, destroyed or rebuilt); its owner sees that as a new BodyGeneration and adds it again.
    bool AddBodyAction(Rigidbody* body, btActionInterface* action);
    void RemoveBodyAction(btActionInterface* action);
    // Steps taken since the system was created.
    uint64_t StepCount() const { return stepCount_; }

    // Colliders and bodies call this when they appear, vanish or change kind.
    static void MarkDirty();

    void AddListener(PhysicsStepListener* listener);
    void RemoveListener(PhysicsStepListener* listener);
    // The same on the current engine's physics (nothing when it has none).
    static void AddStepListener(PhysicsStepListener* listener);
    static void RemoveStepListener(PhysicsStepListener* listener);

    struct World;  // Bullet's objects and the bookkeeping behind them (physics_system.cpp)

private:
    void MakeWorld();
    std::unique_ptr<World> world_;
    bool freshWorld_ = false;
    bool interpolation_ = false;
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t layerMatrix_[kLayerCount];
    uint64_t stepCount_ = 0;
    uint64_t seenEpoch_ = ~0ull;
    std::vector<PhysicsStepListener*> listeners_;
};

}  // namespace sl
