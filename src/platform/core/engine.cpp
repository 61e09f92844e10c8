/*
 * Runs the engine's frame: it owns the objects and their components, drives the component
 * handlers, and carries out activation, destruction, scene switches and coroutine sequences. Frame
 * sets the clock, lets systems begin, runs starts, fixed steps, updates, sequences, late updates
 * and rendering, then EndFrame applies what was queued. Destruction by Destroy and loads by
 * LoadScene are only queued during the frame, so pointers held by running loops stay valid until
 * EndFrame frees memory. Handlers can re-enter almost any method, so flags are set before a
 * handler is called and loops walk growing lists by index. The current engine, the running task
 * and the fixed step count are file-wide, shared by all engines.
 */
#include "platform/core/engine.h"

#include "platform/core/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <map>

namespace sl {
namespace {
Engine* gCurrent = nullptr;
// Every live engine, oldest first; the newest is the current one. An engine destroyed out of order
// leaves the others' order as it was.
std::vector<Engine*>& LiveEngines() {
    // Function-local statics here and in Scenes() are built on first use, so they work even when
    // called from another file's static initialiser.
    static std::vector<Engine*> engines;
    return engines;
}
// Null except while ResumeTask is inside a resume; it names the innermost task when one sequence
// starts another.
SequenceTask* gRunningTask = nullptr;
// Only compared with the value a sequence stored when it suspended, so its absolute size does not
// matter and several engines can share it.
long gFixedStepCount = 0;

std::map<std::string, SceneBuilder>& Scenes() {
    static std::map<std::string, SceneBuilder> scenes;
    return scenes;
}

// The exception boundary around every handler: a throwing handler is logged and the frame goes on.
template <class Fn>
void Guarded(const char* handler, Component* c, Fn&& fn) {
    // Dispatch and activation count on no exception getting past here: their counters and flags
    // are adjusted by plain statements that an escaping exception would skip.
    try {
        fn();
    } catch (const std::exception& e) {
        // The component is read after its handler threw, so it must still be in memory.
        // Destruction asked for by the handler through Destroy waits for EndFrame, which keeps
        // this true.
        Log::Error(std::string(handler) + " of " + c->Type().Name() + " on " + c->gameObject()->Name() +
                   " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(handler) + " of " + c->Type().Name() + " on " + c->gameObject()->Name() +
                   " threw an unknown exception");
    }
}

// Once its destroy handlers have run, nothing reaches an object through a reference any more, even
// before its memory goes at the end of the frame (a new scene's Awake runs in between).
void Sever(Object* o) {
    // Objects without a token are left alone. Holders of the token see a null target from now on,
    // and EndFrame uses that to skip queued objects that are already gone.
    if (o->Token()) o->Token()->target = nullptr;
}
}  // namespace

// Registering a name again replaces the earlier builder.
void SceneRegistry::Register(const std::string& name, SceneBuilder builder) { Scenes()[name] = std::move(builder); }
bool SceneRegistry::Has(const std::string& name) { return Scenes().count(name) > 0; }
// The pointer stays valid while other scenes are registered, since map nodes do not move. Null
// means the name is unknown.
const SceneBuilder* SceneRegistry::Find(const std::string& name) {
    auto it = Scenes().find(name);
    return it == Scenes().end() ? nullptr : &it->second;
}
// Names come out in sorted order, not in order of registration, because the map is sorted.
std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Scenes()) out.push_back(k);
    return out;
}

Engine::Engine() {
    LiveEngines().push_back(this);
    gCurrent = this;
    Time::Reset();
}

Engine::~Engine() {
    // Tear down without handlers beyond OnDisable/OnDestroy, children first. Handlers may still start
    // sequences or create objects; those go without handlers. Systems are not told, but the ones the
    // engine owns are still there for the objects' destructors to reach; they go last, newest first.
    // The dying engine is the current one meanwhile, so that look-ups find its own systems.
    Engine* outer = gCurrent;
    gCurrent = this;
    tearingDown_ = true;
    // Cleared first so that a system destroyed later does not call RemoveSystem on an engine that
    // is gone.
    for (EngineSystem* s : systems_) s->engine_ = nullptr;
    systems_.clear();
    for (GameObject* o : RootObjects()) DestroyNow(o);
    for (auto& t : tasks_)
        if (t->root) {
            // The handle is taken out of the task before the coroutine is destroyed. Destructors
            // of its locals may stop sequences, and must not find a root to destroy a second time.
            auto root = t->root;
            t->root = {};
            root.destroy();
        }
    tasks_.clear();
    owned_.clear();
    objects_.clear();
    registry_.Clear();
    std::erase(LiveEngines(), this);
    // Destroying an engine that was not current gives the place back to the one that was;
    // destroying the current one hands over to the newest still alive, or to none.
    gCurrent = outer != this ? outer : LiveEngines().empty() ? nullptr : LiveEngines().back();
}

EngineSystem::~EngineSystem() {
    if (engine_) engine_->RemoveSystem(this);
}

Engine& Engine::Current() {
    // The assert is gone in release builds, so callers need a live engine; CurrentOrNull is for
    // code that may run without one.
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }
SequenceTask* Engine::RunningTask() { return gRunningTask; }

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = obj.get();
    raw->engine_ = this;
    raw->name_ = name;
    // Creation indices only grow and objects_ is only appended to, so its order is creation order.
    // Look-ups, batch activation and dispatch all depend on that.
    raw->creationIndex_ = nextCreation_++;
    raw->activeInHierarchy_ = true;
    if (parent && parent->dead_) {
        Log::Warning("\"" + name + "\" cannot go under \"" + parent->name_ +
                     "\", which is destroyed; it is made a root");
        parent = nullptr;
    }
    owned_.push_back(std::move(obj));
    objects_.push_back(raw);
    // The transform has no handlers: it is never awoken, started or dispatched.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    if (parent) raw->transform_->SetParent(parent->transform(), false);
    return raw;
}

// Systems are called in the order they joined. Joining twice changes nothing, and joining a second
// engine leaves the first, so a system belongs to one engine at a time.
void Engine::JoinFrame(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    if (system->engine_ && system->engine_ != this) system->engine_->RemoveSystem(system);
    system->engine_ = this;
    systems_.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    registry_.Forget(system);
    if (system->engine_ == this) system->engine_ = nullptr;
}

// ---- Activation -------------------------------------------------------------------------------------

void Engine::ActivateComponent(Component* c) {
    GameObject* o = c->gameObject_;
    if (!o->activeInHierarchy_ || c->dead_) return;
    if (!c->awoken_) {
        // Only components not yet awoken are held back by a batch; one that is already awoken
        // still gets its OnEnable at once.
        if (suspendActivation_ > 0) return;  // the batch activates it in creation order
        // Marked and queued for Start before the handler runs, so an Awake that toggles its own
        // object does not come back here and get a second Awake or a second place in the queue.
        c->awoken_ = true;
        pendingStart_.push_back(c);
        Guarded("Awake", c, [&] { c->Awake(); });
    }
    // Checked afresh because Awake may have disabled the component, deactivated its object or
    // destroyed it.
    if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_ && !c->dead_) {
        c->enabledCalled_ = true;
        Guarded("OnEnable", c, [&] { c->OnEnable(); });
    }
}

void Engine::DeactivateComponent(Component* c) {
    // enabledCalled_ pairs the handlers: OnDisable runs only after an OnEnable, and once for each.
    // Clearing it before the call keeps a re-entrant deactivation from running OnDisable again.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Guarded("OnDisable", c, [&] { c->OnDisable(); });
}

void Engine::OnComponentAttached(Component* c) {
    // The attach order must be set before AddToDispatch, which builds the sort key from it. The
    // component enters the dispatch lists even on an inactive object; Dispatch skips it until it
    // has started.
    c->attachOrder_ = nextAttach_++;
    AddToDispatch(c);
    if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void Engine::OnComponentEnabledChanged(Component* c) {
    // A component not yet awoken needs nothing here: ActivateComponent reads enabled_ when its
    // object first becomes active.
    if (!c->awoken_ || !c->gameObject_->activeInHierarchy_ || c->dead_) return;
    if (c->enabled_)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

static void CollectChanged(GameObject* o, bool parentActive, std::vector<GameObject*>& changed) {
    // Compares the state an object should have with the one it has, and lists only those that
    // differ, parents before children. Under an inactive parent, for example, a child that is
    // itself active but already off in the hierarchy is not listed.
    bool now = parentActive && o->ActiveSelf();
    if (now != o->ActiveInHierarchy()) changed.push_back(o);
    for (GameObject* c : o->Children()) CollectChanged(c, now, changed);
}

void Engine::RefreshActivation(GameObject* root) {
    std::vector<GameObject*> changed;
    bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
    CollectChanged(root, parentActive, changed);
    // All flags flip before the first handler runs, so a handler that looks at a parent, child or
    // sibling sees the finished state, not a half-changed tree.
    for (GameObject* o : changed) o->activeInHierarchy_ = !o->activeInHierarchy_;
    for (GameObject* o : changed) {
        if (o->dead_) continue;
        // The flag is read again for each object, since a handler of an earlier one may have
        // switched it back. The loops stop for the same reason as soon as the object's state turns
        // against them.
        if (o->activeInHierarchy_) {
            for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
                ActivateComponent(o->components_[i].get());
        } else {
            // A handler may activate the object again; the components after it then stay enabled.
            for (size_t i = 0; i < o->components_.size() && !o->activeInHierarchy_; ++i) {
                Component* c = o->components_[i].get();
                // Deactivation ends a component's sequences for good; activating the object again
                // does not resume them. They stop before OnDisable is called.
                StopOwnedBy(c);
                DeactivateComponent(c);
            }
        }
    }
}

void Engine::Reparent(GameObject* child, GameObject* newParent) {
    if (GameObject* old = child->parent_) {
        auto& ch = old->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), child), ch.end());
    }
    child->parent_ = newParent;
    if (newParent) newParent->children_.push_back(child);
    // Moving under an inactive parent deactivates the subtree, and moving out from under one may
    // activate it, so handlers can run before this returns.
    RefreshActivation(child);
}

void Engine::BuildBatch(const std::function<void()>& fn) {
    // A counter, so batches may nest; only the outermost one activates. Components attached
    // meanwhile wait, so every object of the batch exists before the first Awake.
    ++suspendActivation_;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("building objects threw: ") + e.what());
    } catch (...) {
        Log::Error("building objects threw an unknown exception");
    }
    // This is reached after a throw as well, so whatever was built before the failure is still
    // activated.
    if (--suspendActivation_ > 0) return;
    // Walks all objects, not just the batch's, and by index because an Awake may append more.
    // Those are awoken at once, as the counter is back at zero, and are then passed over here.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i];
        if (!o->activeInHierarchy_ || o->dead_) continue;
        for (size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
            Component* c = o->components_[k].get();
            if (!c->awoken_) ActivateComponent(c);
        }
    }
}

// ---- Frame loop -------------------------------------------------------------------------------------

template <class Fn>
void Engine::Dispatch(DispatchList list, Fn&& fn) {
    // Components attached meanwhile wait in dispatchPending_, so the list does not move under us;
    // they have not started yet and would be skipped anyway.
    ++dispatching_;
    const std::vector<DispatchEntry>& entries = dispatch_[list];
    // The conditions are tested just before each call, so a component disabled or destroyed by an
    // earlier handler in the same pass is skipped.
    for (size_t i = 0; i < entries.size(); ++i) {
        Component* c = entries[i].component;
        if (c->enabled_ && c->started_ && !c->dead_ && c->gameObject_->activeInHierarchy_) fn(c);
    }
    // Only the outermost dispatch merges the waiting components. The list is moved out first, and
    // AddToDispatch then writes straight to the sorted lists.
    if (--dispatching_ == 0 && !dispatchPending_.empty()) {
        std::vector<Component*> pending = std::move(dispatchPending_);
        dispatchPending_.clear();
        for (Component* c : pending)
            if (!c->dead_) AddToDispatch(c);
    }
}

void Engine::AddToDispatch(Component* c) {
    if (dispatching_ > 0) {
        dispatchPending_.push_back(c);
        return;
    }
    // The key is the creation index of the object, then the attach order of the component, so
    // handlers run in a fixed order however late a component was added. One attached to object 3
    // while objects up to 9 exist is inserted before the entries of object 4.
    const DispatchEntry entry{c->gameObject_->creationIndex_, c->attachOrder_, c};
    const unsigned bits[kDispatchLists] = {kFixedUpdateHandler, kUpdateHandler, kLateUpdateHandler};
    for (int l = 0; l < kDispatchLists; ++l) {
        if (!(c->frameHandlers_ & bits[l])) continue;
        auto& list = dispatch_[l];
        // New objects come last, so this is almost always an append.
        if (list.empty() || list.back() < entry)
            list.push_back(entry);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), entry), entry);
    }
}

void Engine::RemoveFromDispatch(Component* c) {
    dispatchPending_.erase(std::remove(dispatchPending_.begin(), dispatchPending_.end(), c), dispatchPending_.end());
    // The binary search works because neither part of the key changes after attachment. A
    // component missing from a list leads to a neighbour or the end, which the identity check
    // rejects.
    const DispatchEntry key{c->gameObject_->creationIndex_, c->attachOrder_, c};
    for (auto& list : dispatch_) {
        auto it = std::lower_bound(list.begin(), list.end(), key);
        if (it != list.end() && it->component == c) list.erase(it);
    }
}

void Engine::RunStarts() {
    std::vector<Component*> keep;
    // A Start may attach components, whose Awake appends to this queue; walking by index starts
    // those in the same pass. Components that are inactive or disabled are kept for a later pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->dead_ || c->started_) continue;
        if (c->IsActiveAndEnabled()) {
            // Set before the call, so the component already counts as started for a dispatch
            // triggered from inside its own Start.
            c->started_ = true;
            Guarded("Start", c, [&] { c->Start(); });
        } else {
            keep.push_back(c);
        }
    }
    pendingStart_ = std::move(keep);
}

void Engine::RunFixedSteps() {
    const float frameDelta = Time::deltaTime;
    // Time left over from earlier frames carries on. With a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 stays for the next frame.
    fixedAccumulator_ += frameDelta;
    const double step = Time::fixedDeltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the total a hair short. At most 8
    // steps run per frame; if more than a whole step is still owed then, the debt is cut to half a
    // step.
    while (step > 0 && fixedAccumulator_ + 1e-7 >= step && steps < 8) {
        fixedAccumulator_ -= step;
        ++steps;
        ++gFixedStepCount;
        // Handlers that read deltaTime inside a fixed step get the step's length; the frame's own
        // value is put back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        Dispatch(kFixedUpdateList, [](Component* c) { Guarded("FixedUpdate", c, [&] { c->FixedUpdate(); }); });
        auto p0 = std::chrono::steady_clock::now();
        // All systems finish stepping before the first is told the step is over, so
        // AfterPhysicsStep sees the results of every one.
        for (EngineSystem* s : systems_) s->PhysicsStep(Time::fixedDeltaTime);
        for (EngineSystem* s : systems_) s->AfterPhysicsStep();
        physicsMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count();
        Time::inFixedStep = false;
        // Comes after physics, so a sequence waiting for a fixed step sees moved bodies. One that
        // asks during step 5 stored 5 and is due in step 6, not later in the same step.
        ResumeSequences(true);
    }
    // A slow frame slows the game down instead of spiralling.
    if (steps == 8 && fixedAccumulator_ > step) fixedAccumulator_ = step * 0.5;
    Time::deltaTime = frameDelta;
}

void Engine::Frame(float unscaledDt) {
    if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;  // NaN too
    realTime_ += unscaledDt;
    // The cap applies after scaling, so a high timeScale cannot push a frame over
    // maximumDeltaTime, and a negative scale counts as zero. Real time is neither scaled nor
    // capped.
    float scaled = Paused() ? 0.0f : std::min(unscaledDt * std::max(Time::timeScale, 0.0f), Time::maximumDeltaTime);
    scaledTime_ += scaled;
    Time::unscaledDeltaTime = unscaledDt;
    Time::deltaTime = scaled;
    // Totals are kept in double and only published as float, so rounding does not build up over a
    // long run.
    Time::time = static_cast<float>(scaledTime_);
    Time::unscaledTime = static_cast<float>(realTime_);
    Time::realtimeSinceStartup = static_cast<float>(realTime_);
    ++Time::frameCount;

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    auto t0 = Clock::now();
    const double cpu0 = measureFrameCpu_ ? FrameStats::ThreadCpuMs() : 0;
    for (EngineSystem* s : systems_) s->BeginFrame();
    // The platform's events of this frame (an ad opening) may have paused the application: then the
    // frame passes no game time either.
    if (Paused() && scaled > 0) {
        // Takes back the time added above, so no scaled wait comes nearer while paused. Updates
        // and sequences waiting for the next frame still run, with a delta of zero.
        scaledTime_ -= scaled;
        Time::deltaTime = 0;
        Time::time = static_cast<float>(scaledTime_);
    }
    // Runs before the fixed steps so that new components take part in them, and again afterwards
    // so that those created during the steps get their Start before this frame's Update.
    RunStarts();
    physicsMs_ = 0;
    RunFixedSteps();
    RunStarts();
    Dispatch(kUpdateList, [](Component* c) { Guarded("Update", c, [&] { c->Update(); }); });
    ResumeSequences(false);
    for (EngineSystem* s : systems_) s->AfterUpdate();
    Dispatch(kLateUpdateList, [](Component* c) { Guarded("LateUpdate", c, [&] { c->LateUpdate(); }); });
    auto t1 = Clock::now();
    for (EngineSystem* s : systems_) s->Render();
    auto t2 = Clock::now();
    EndFrame();
    auto t3 = Clock::now();
    FrameStats::physicsMs = physicsMs_;
    FrameStats::renderMs = ms(t1, t2);
    // Physics is taken out of the time before rendering, and EndFrame is added. With 10 ms before
    // rendering, 3 of them physics, and 2 ms in EndFrame, logic is 9 ms.
    FrameStats::logicMs = ms(t0, t1) - physicsMs_ + ms(t2, t3);
    FrameStats::frameMs = ms(t0, t3);
    FrameStats::presentMs = 0;
    FrameStats::cpuMs = measureFrameCpu_ ? FrameStats::ThreadCpuMs() - cpu0 : 0;
}

void Engine::SetAppPaused(PauseCause cause, bool paused) {
    const bool was = Paused();
    const auto bit = static_cast<uint8_t>(cause);
    // Each cause has its own bit, so ending one does not cancel another that still holds. Handlers
    // are told only when the overall paused state flips; further causes are just recorded.
    pauseCauses_ = paused ? (pauseCauses_ | bit) : (pauseCauses_ & ~bit);
    if (was == Paused()) return;
    pauseChange_ = cause;
    for (EngineSystem* s : systems_) s->AppPause(paused);
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i];
        if (!o->activeInHierarchy_ || o->dead_) continue;
        // Components on inactive objects get no call, so one activated later has to ask for the
        // pause state itself.
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->awoken_ && !c->dead_) Guarded("OnAppPause", c, [&] { c->OnAppPause(paused); });
        }
    }
    for (EngineSystem* s : systems_) s->AfterAppPause(paused);
}

// ---- Destruction ------------------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
    // The mark keeps an object from being queued twice. It also hides it from Find and the other
    // name and tag look-ups at once, although its handlers run only in EndFrame.
    if (!object || object->destroying_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    object->destroying_ = true;
    pendingDestroy_.push_back(object);
}

void Engine::DestroyNow(GameObject* o) {
    if (o->dead_) return;
    // A copy, because each destroyed child removes itself from children_ during the walk.
    std::vector<GameObject*> children = o->children_;
    for (GameObject* c : children) DestroyNow(c);
    o->destroying_ = true;
    // Every component is disabled before the first OnDestroy, so no OnDestroy runs while a sibling
    // is still enabled, unless a handler enables it again.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        StopOwnedBy(c);
        DeactivateComponent(c);
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->awoken_ && !c->dead_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
        // Stopped a second time because OnDisable or OnDestroy may have started new sequences.
        // Once dead_ is set, StartSequence refuses this owner.
        StopOwnedBy(c);
        c->dead_ = true;
        c->destroying_ = true;
    }
    // Children made by the destroy handlers go too, or they would outlive their parent.
    for (;;) {
        std::vector<GameObject*> left;
        for (GameObject* c : o->children_)
            if (!c->dead_) left.push_back(c);
        if (left.empty()) break;
        for (GameObject* c : left) DestroyNow(c);
    }
    // Systems are told while the object is not yet marked dead or severed, so they can still read
    // it and reach it through references.
    for (EngineSystem* s : systems_) s->ObjectDestroyed(o);
    o->dead_ = true;
    o->activeInHierarchy_ = false;
    anyDead_ = true;
    for (auto& c : o->components_) Sever(c.get());
    Sever(o);
    // A living parent must drop its pointer, since the memory goes at the end of the frame. A dead
    // parent goes in the same clean-up and needs no edit.
    if (GameObject* p = o->parent_; p && !p->dead_) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), o), ch.end());
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->dead_) return;
    StopOwnedBy(c);
    DeactivateComponent(c);
    if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    StopOwnedBy(c);
    c->dead_ = true;
    GameObject* o = c->gameObject_;
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    // Keeps the component alive after it leaves the object's list, since the dispatch and start
    // queues still have to be cleared of it. It is freed on return, not at the end of the frame as
    // whole objects are.
    std::unique_ptr<Component> dying;
    RemoveFromDispatch(c);
    if (it != comps.end()) {
        dying = std::move(*it);
        comps.erase(it);
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    // The mark goes on the root, because a scene switch decides by roots: keeping one child keeps
    // its whole tree.
    if (object) object->Root()->dontDestroy_ = true;
}

void Engine::EndFrame() {
    // Destroy handlers may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        // Tokens are held instead of pointers because one item may take another with it. If a
        // parent and its child are both queued, destroying the parent clears the child's target
        // and the child is skipped.
        std::vector<std::shared_ptr<LifeToken>> batch;
        for (Object* o : pendingDestroy_) batch.push_back(o->Token());
        pendingDestroy_.clear();
        for (auto& t : batch) {
            if (!t->target) continue;
            if (auto* go = dynamic_cast<GameObject*>(t->target))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(t->target))
                DestroyComponentNow(c);
        }
    }
    for (auto it = asyncOps_.begin(); it != asyncOps_.end();) {
        auto& op = *it;
        // A load moves on by an equal share each frame: with asyncLoadFrames_ at 4, progress goes
        // 0.25, 0.5, 0.75, 1. The tolerance below absorbs shares such as a third that do not add
        // up to exactly 1.
        op->progress = std::min(1.0f, op->progress + 1.0f / static_cast<float>(asyncLoadFrames_));
        if (op->progress >= 1.0f - 1e-6f) {
            op->progress = 1.0f;
            // A scene already requested through LoadScene, or by a load that finished earlier in
            // this loop, keeps its place.
            if (pendingScene_.empty()) pendingScene_ = op->sceneName;
            op->isDone = true;
            // Finished loads leave the list before the switch, so SwitchScene does not mark them
            // as overtaken.
            it = asyncOps_.erase(it);
        } else {
            ++it;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Emptied before switching, so that a LoadScene call from an Awake of the new scene is
        // kept for the next frame.
        pendingScene_.clear();
        SwitchScene(name);
    }
    // Free what was destroyed, keeping creation order.
    if (anyDead_) {
        // The order matters: the filters on the dispatch and start lists read the components, so
        // they must run before owned_ releases the memory. Coming after the switch, this also
        // frees the old scene in the same frame.
        anyDead_ = false;
        for (auto& list : dispatch_)
            list.erase(
                std::remove_if(list.begin(), list.end(), [](const DispatchEntry& e) { return e.component->dead_; }),
                list.end());
        dispatchPending_.erase(
            std::remove_if(dispatchPending_.begin(), dispatchPending_.end(), [](Component* c) { return c->dead_; }),
            dispatchPending_.end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](Component* c) { return c->dead_ || c->gameObject_->dead_; }),
                            pendingStart_.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](GameObject* o) { return o->dead_; }),
                       objects_.end());
        owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [](const auto& o) { return o->dead_; }),
                     owned_.end());
    }
    if (anyTaskEnded_) {
        anyTaskEnded_ = false;
        // Ended tasks are removed only here. During the frame DestroyTask just empties them, so
        // task pointers and indices held by loops stay valid.
        tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->root; }),
                     tasks_.end());
    }
    for (EngineSystem* s : systems_) s->EndOfFrame();
}

// ---- Look-ups ---------------------------------------------------------------------------------------

GameObject* Engine::Find(const std::string& name) const {
    // A linear search in creation order: of several matches the oldest wins. Inactive objects are
    // not found.
    for (GameObject* o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->name_ == name) return o;
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (GameObject* o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o);
    return out;
}

GameObject* Engine::FindRoot(const std::string& name) const {
    // Unlike Find, this also returns inactive roots.
    for (GameObject* o : objects_)
        if (!o->parent_ && !o->destroying_ && o->name_ == name) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    // Returns a separate list, so callers can destroy the objects while walking it. Objects queued
    // for destruction are included until their handlers have run.
    std::vector<GameObject*> out;
    for (GameObject* o : objects_)
        if (!o->parent_ && !o->dead_) out.push_back(o);
    return out;
}

// ---- Scenes -----------------------------------------------------------------------------------------

void Engine::LoadScene(const std::string& name) {
    if (!SceneRegistry::Has(name)) {
        Log::Error("there is no scene named \"" + name + "\"; staying in \"" + activeScene_ + "\"");
        return;
    }
    // Takes effect in EndFrame. The last call in a frame wins: asking for A and then B loads only
    // B.
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!SceneRegistry::Has(name)) {
        op->error = "there is no scene named \"" + name + "\"";
        // An unknown scene still gives a usable operation, already done and with its error set, so
        // callers that wait for isDone do not hang.
        op->isDone = true;
        Log::Error(op->error + "; staying in \"" + activeScene_ + "\"");
        return op;
    }
    asyncOps_.push_back(op);
    return op;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!SceneRegistry::Has(name)) {
        Log::Error("there is no scene named \"" + name + "\"");
        return false;
    }
    // Switches inside the call, so the caller's own object may be dead on return. Its memory stays
    // until EndFrame.
    SwitchScene(name);
    return true;
}

void Engine::SwitchScene(const std::string& name) {
    const SceneBuilder* builder = SceneRegistry::Find(name);
    if (!builder) {
        Log::Error("there is no scene named \"" + name + "\"; staying in \"" + activeScene_ + "\"");
        return;
    }
    for (EngineSystem* s : systems_) s->SceneUnloading();
    for (GameObject* o : RootObjects())
        if (!o->dontDestroy_) DestroyNow(o);
    // Without this, pointers to objects killed by the switch would stay queued after their memory
    // is freed. Living ones, such as those on kept roots, remain queued.
    pendingDestroy_.erase(
        std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), [](Object* o) { return o->dead_; }),
        pendingDestroy_.end());
    // Loads still in progress are overtaken by this switch.
    for (auto& op : asyncOps_) {
        op->error = "overtaken by the switch to \"" + name + "\"";
        op->isDone = true;
    }
    asyncOps_.clear();
    // Set before building, so Awake handlers already see the new scene's name.
    activeScene_ = name;
    Log::Info("scene \"" + name + "\"");
    BuildBatch(*builder);
}

// ---- Sequences --------------------------------------------------------------------------------------

void Engine::StartSequence(Component* owner, const std::string& name, Sequence seq) {
    if (tearingDown_) return;
    if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy_ || owner->dead_) {
        Log::Warning("a sequence cannot start on an inactive or destroyed object" +
                     (owner && owner->gameObject_ ? " (" + owner->gameObject_->Name() + ")" : std::string()));
        return;
    }
    auto h = seq.Release();
    if (!h) return;
    auto task = std::make_unique<SequenceTask>();
    task->id = nextTaskId_++;
    task->owner = owner->Token();
    task->ownerComponent = owner;
    task->name = name;
    task->root = h;
    task->leaf = h;
    // tasks_ holds each task by pointer, so this one stays valid when a nested start makes the
    // vector grow.
    SequenceTask* raw = task.get();
    tasks_.push_back(std::move(task));
    // The first step runs inside this call, up to the first wait. A sequence that never waits has
    // finished and been cleaned up on return.
    ResumeTask(raw);
}

void Engine::ResumeTask(SequenceTask* task) {
    // Saved and restored because a sequence may start another in the middle of its step;
    // afterwards the outer one is the running task again.
    SequenceTask* prev = gRunningTask;
    gRunningTask = task;
    task->running = true;
    // Resets the wait, so a step that suspends without a new request is simply resumed in the next
    // frame.
    task->wait.kind = WaitKind::None;
    task->wait.predicate = nullptr;
    // Resumes the innermost coroutine, the one that last suspended, not the root that owns the
    // chain.
    task->leaf.resume();
    task->running = false;
    gRunningTask = prev;
    if (task->done || task->stopped) DestroyTask(task);
}

void Engine::Suspend(SequenceTask* task, std::coroutine_handle<> leaf, WaitRequest&& request) {
    task->leaf = leaf;
    task->wait = std::move(request);
    const WaitRequest& w = task->wait;
    switch (w.kind) {
        case WaitKind::Scaled:
            // The deadline is absolute, in the clock the wait belongs to: a wait of 1.5 s begun at
            // 2.0 ends at 3.5. Pausing or timeScale stretches Scaled waits but not Realtime ones.
            task->deadline = scaledTime_ + w.seconds;
            break;
        case WaitKind::Realtime:
            task->deadline = realTime_ + w.seconds;
            break;
        default:
            task->deadline = 0.0;
            break;
    }
    // Remembers the frame or fixed step of the request, so that even a wait of zero seconds lasts
    // until a later one.
    task->frameRequested = w.kind == WaitKind::NextFixedStep ? gFixedStepCount : Time::frameCount;
}

void Engine::DestroyTask(SequenceTask* task) {
    task->stopped = true;
    // A coroutine cannot be destroyed while it is executing. If it stops itself, it is only marked
    // here, and ResumeTask comes back once the step returns.
    if (task->running || !task->root) return;  // freed when its current step returns
    auto root = task->root;
    task->root = {};
    task->leaf = {};
    anyTaskEnded_ = true;
    root.destroy();
}

void Engine::StopOwnedBy(Component* c) {
    // Goes by index because destroying a coroutine runs the destructors of its locals, which may
    // touch the task list.
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->ownerComponent == c && tasks_[i]->root) DestroyTask(tasks_[i].get());
}

void Engine::StopSequence(Component* owner, const std::string& name) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        SequenceTask* t = tasks_[i].get();
        // Every sequence of this owner with the name stops, not just the first found.
        if (t->ownerComponent == owner && t->name == name && t->root) DestroyTask(t);
    }
}

void Engine::StopAllSequences(Component* owner) { StopOwnedBy(owner); }

size_t Engine::RunningSequenceCount() const {
    size_t n = 0;
    // A sequence that stopped itself keeps its root until its step returns, hence the second
    // check.
    for (const auto& t : tasks_)
        if (t->root && !t->stopped) ++n;
    return n;
}

void Engine::ResumeSequences(bool fixedStep) {
    // The buffer is kept between frames; taken out while in use, should a resume ever come back here.
    std::vector<DueTask> due = std::move(dueScratch_);
    due.clear();
    const double frameStart = scaledTime_ - Time::deltaTime;
    // The count is fixed up front: a wait condition may start sequences, and those have had their
    // first step already.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceTask* t = tasks_[i].get();
        // Skips ended tasks, and ones in the middle of a step when this is reached from inside a
        // sequence.
        if (!t->root || t->stopped || t->running) continue;
        const WaitRequest& w = t->wait;
        if (fixedStep) {
            if (w.kind == WaitKind::NextFixedStep && gFixedStepCount > t->frameRequested)
                due.push_back({scaledTime_, t->id, t});
            continue;
        }
        // Whatever suspended earlier in this frame, for example in Update, waits for the next one.
        if (w.kind == WaitKind::NextFixedStep || t->frameRequested >= Time::frameCount) continue;
        switch (w.kind) {
            case WaitKind::Scaled:
                // A wait ends in the frame nearest to its deadline (within half a frame).
                if (scaledTime_ + 0.5 * Time::deltaTime + 1e-9 >= t->deadline &&
                    (Time::deltaTime > 0 || w.seconds <= 0))
                    due.push_back({t->deadline, t->id, t});
                break;
            case WaitKind::Realtime:
                if (realTime_ + 0.5 * Time::unscaledDeltaTime + 1e-9 >= t->deadline)
                    due.push_back({frameStart, t->id, t});
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                due.push_back({frameStart, t->id, t});
                break;
            case WaitKind::Until: {
                bool ok = false;
                try {
                    // A missing condition counts as met. One that throws ends its own sequence,
                    // and the others go on.
                    ok = !w.predicate || w.predicate();
                } catch (const std::exception& e) {
                    Log::Error(std::string("a sequence's wait condition threw: ") + e.what());
                    DestroyTask(t);
                } catch (...) {
                    Log::Error("a sequence's wait condition threw an unknown exception");
                    DestroyTask(t);
                }
                if (ok) due.push_back({frameStart, t->id, t});
                break;
            }
            default:
                break;
        }
    }
    // Earlier deadlines go first and equal ones by age. At time 1.00 with a delta of 0.02,
    // next-frame waits have key 0.98 and run before deadlines 0.992 and 0.995, whatever their ids.
    auto earlier = [](const DueTask& a, const DueTask& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; };
    // Sequences that waited alike are found in order already.
    if (!std::is_sorted(due.begin(), due.end(), earlier)) std::sort(due.begin(), due.end(), earlier);
    // Checked again because a sequence resumed earlier in this loop may have stopped this one.
    for (const DueTask& d : due)
        if (d.task->root && !d.task->stopped) ResumeTask(d.task);
    dueScratch_ = std::move(due);
}

// ---- Free functions ---------------------------------------------------------------------------------

GameObject* Find(const std::string& name) { return Engine::Current().Find(name); }
// Like the other functions here, this acts on the current engine and needs one to exist.
GameObject* FindWithTag(const std::string& tag) { return Engine::Current().FindWithTag(tag); }
std::vector<GameObject*> FindAllWithTag(const std::string& tag) { return Engine::Current().FindAllWithTag(tag); }
void Destroy(Object* object) { Engine::Current().Destroy(object); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }
void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
}
const std::string& ActiveSceneName() { return Engine::Current().ActiveSceneName(); }

}  // namespace sl
