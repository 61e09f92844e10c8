#pragma once

namespace sl {

class Engine;
class GameObject;

// A service plugged into the frame loop by the platform layer (physics, rendering, input, the profile
// store...). The core knows nothing else about them. Hooks run in the order the systems were added.
// A system leaves the engine it was added to when it is destroyed, so the engine never calls a
// system that is gone, whoever owned it.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem();
    virtual void BeginFrame() {}               // before anything else: input, platform events
    virtual void PhysicsStep(float /*dt*/) {}  // after every FixedUpdate of one fixed step
    virtual void AfterPhysicsStep() {}         // trigger events of that step
    virtual void AfterUpdate() {}              // after Update and the due sequences, before LateUpdate
    virtual void Render() {}                   // after LateUpdate
    virtual void EndOfFrame() {}               // after destroys and the scene switch (profile commit)
    virtual void AppPause(bool /*paused*/) {}
    virtual void AfterAppPause(bool /*paused*/) {}  // after every component's OnAppPause
    virtual void SceneUnloading() {}                // before the objects of the old scene go
    virtual void ObjectDestroyed(GameObject*) {}

    // The engine this system runs in, or null.
    Engine* SystemEngine() const { return engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

}  // namespace sl
