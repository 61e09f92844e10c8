#pragma once

#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/core/system_registry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sl {

class Component;

// The progress of an asynchronous scene load. The switch happens at the end of the frame in which
// progress reaches 1.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    std::string error;  // why it ended without switching (an unknown scene, another switch first)
};

// Why the application is paused: sent to the background (a minimised window, an Android app switched
// away from), or covered by an ad (on a phone a full-screen ad is another activity over the game's).
enum class PauseCause : uint8_t { Background = 1, Ad = 2 };

using SceneBuilder = std::function<void()>;

// Scene builders by name, shared by every engine in the process.
class SceneRegistry {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool Has(const std::string& name);
    static const SceneBuilder* Find(const std::string& name);
    static std::vector<std::string> Names();
};

// Registers a scene at start-up: `static SceneRegistrar reg("Garage", &BuildGarage);` in a scene file.
// Scene files are linked as an object library so that every registrar is kept.
struct SceneRegistrar {
    SceneRegistrar(const std::string& name, SceneBuilder builder) { SceneRegistry::Register(name, std::move(builder)); }
};

struct SequenceTask {
    uint64_t id = 0;
    std::shared_ptr<LifeToken> owner;  // the component
    Component* ownerComponent = nullptr;
    std::string name;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitRequest wait;
    double deadline = 0.0;  // scaled or real time, per wait kind
    long frameRequested = 0;
    double dueKey = 0.0;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// The object model and frame loop. One engine is current at a time (the game's, or a test's): the
// newest one alive.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

    // One whole frame of `unscaledDt` seconds of real time.
    void Frame(float unscaledDt);
    // Pauses or resumes the application for one cause. Systems and components hear OnAppPause(true)
    // when the first cause begins and OnAppPause(false) when the last one ends. While paused no game
    // time passes (scaled time stands still as at time scale 0, and the time scale is left alone), so
    // physics steps and sequences on game time wait; real-time sequences and frames go on.
    void SetAppPaused(PauseCause cause, bool paused);
    // The application sent to the background and back.
    void AppPause(bool paused) { SetAppPaused(PauseCause::Background, paused); }
    bool Paused() const { return pauseCauses_ != 0; }
    // Whether each frame reads the thread's CPU clock for FrameStats::cpuMs (a system call on some
    // machines). On by default; the simulators, racing thousands of frames nobody watches, switch it
    // off, and cpuMs then reads 0.
    void SetMeasureFrameCpu(bool on) { measureFrameCpu_ = on; }
    bool PausedBy(PauseCause cause) const { return (pauseCauses_ & static_cast<uint8_t>(cause)) != 0; }
    // The cause whose start or end is being reported, for OnAppPause handlers.
    PauseCause PauseChangeCause() const { return pauseChange_; }

    // The engine's systems. Add<T>() makes one that the engine owns: it joins the frame hooks (when it
    // is an EngineSystem) in the order added and is destroyed with the engine, after every object,
    // newest first. AddSystem(&s) lends one that someone else owns (it leaves when destroyed).
    // Get<T>() finds either under the type it was registered as; null when there is none.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        T& system = registry_.Add<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<EngineSystem, T>) JoinFrame(&system);
        return system;
    }
    template <class T>
    T* Get() const {
        return registry_.Get<T>();
    }
    template <class T>
    T& GetOrAdd() {
        if (T* system = Get<T>()) return *system;
        return Add<T>();
    }
    // Registers a system owned elsewhere under the interface T (the ad network as AdSdk); null
    // takes the entry away.
    template <class T>
    void Provide(T* system) {
        registry_.Drop(typeid(T));
        registry_.Provide<T>(system);
    }
    template <class T>
    void AddSystem(T* system) {
        static_assert(std::is_base_of_v<EngineSystem, T>, "only an EngineSystem runs in the frame");
        if constexpr (!std::is_same_v<T, EngineSystem>)
            if (!registry_.Get<T>()) registry_.Provide<T>(system);
        JoinFrame(system);
    }
    void RemoveSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& Systems() const { return systems_; }
    // True while the engine destroys its objects and systems.
    bool TearingDown() const { return tearingDown_; }

    // Deferred to the end of the frame.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Look-ups over active objects, in creation order.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    GameObject* FindRoot(const std::string& name) const;  // active or not
    const std::vector<GameObject*>& Objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Scenes.
    void LoadScene(const std::string& name);  // at the end of this frame
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Switches at once, outside the frame loop (start-up, tests, the script's `load`).
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Frames an asynchronous load takes from request to switch.
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }

    // Sequences.
    void StartSequence(Component* owner, const std::string& name, Sequence seq);
    void StopSequence(Component* owner, const std::string& name);
    void StopAllSequences(Component* owner);
    size_t RunningSequenceCount() const;
    static SequenceTask* RunningTask();

    // Called by Component / GameObject.
    void OnComponentAttached(Component* c);
    void RefreshActivation(GameObject* root);
    void OnComponentEnabledChanged(Component* c);
    void Reparent(GameObject* child, GameObject* newParent);

    // Runs `fn` with activation handlers held back, then activates what it created in creation order.
    void BuildBatch(const std::function<void()>& fn);

    uint64_t ObjectCount() const { return objects_.size(); }

private:
    void JoinFrame(EngineSystem* system);
    void RunStarts();
    void RunFixedSteps();
    void ResumeSequences(bool fixedStep);
    void EndFrame();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void SwitchScene(const std::string& name);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void ResumeTask(SequenceTask* task);
    void Suspend(SequenceTask* task, std::coroutine_handle<> leaf, WaitRequest&& request);
    void DestroyTask(SequenceTask* task);
    void StopOwnedBy(Component* c);
    // Components that override one per-frame handler, in dispatch order: object creation order, then
    // component order on the object.
    struct DispatchEntry {
        uint64_t objectOrder;
        uint64_t attachOrder;
        Component* component;
        bool operator<(const DispatchEntry& o) const {
            return objectOrder != o.objectOrder ? objectOrder < o.objectOrder : attachOrder < o.attachOrder;
        }
    };
    enum DispatchList { kFixedUpdateList, kUpdateList, kLateUpdateList, kDispatchLists };
    template <class Fn>
    void Dispatch(DispatchList list, Fn&& fn);
    void AddToDispatch(Component* c);
    void RemoveFromDispatch(Component* c);
    friend struct WaitAwaiter;
    friend class Sequence;

    std::vector<GameObject*> objects_;                // creation order
    std::vector<std::unique_ptr<GameObject>> owned_;  // same order
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    struct DueTask {
        double key;  // when it became due
        uint64_t id;
        SequenceTask* task;
    };
    std::vector<DueTask> dueScratch_;
    bool anyTaskEnded_ = false;  // some task's frame is gone and its entry waits to be swept
    std::vector<DispatchEntry> dispatch_[kDispatchLists];
    std::vector<Component*> dispatchPending_;  // attached while a list was being walked
    int dispatching_ = 0;
    uint64_t nextAttach_ = 0;
    bool anyDead_ = false;  // some object was destroyed and waits to be freed
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
    int asyncLoadFrames_ = 3;
    uint64_t nextCreation_ = 0;
    uint64_t nextTaskId_ = 0;
    int suspendActivation_ = 0;
    std::vector<GameObject*> deferredActivation_;
    double fixedAccumulator_ = 0.0;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    uint8_t pauseCauses_ = 0;
    bool measureFrameCpu_ = true;
    PauseCause pauseChange_ = PauseCause::Background;
    bool tearingDown_ = false;
    double physicsMs_ = 0;
    SystemRegistry registry_;  // cleared by hand in ~Engine, after the objects
};

// Free forms of the engine's operations, on the current engine.
GameObject* Find(const std::string& name);
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindAllWithTag(const std::string& tag);
void Destroy(Object* object);
void DontDestroyOnLoad(GameObject* object);
void LoadScene(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
const std::string& ActiveSceneName();

}  // namespace sl
