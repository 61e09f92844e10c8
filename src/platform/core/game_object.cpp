/*
 * Keeps an object's component list and delivers messages to it, while creation, activation and the
 * start of new components are handed to the engine. The order of components_ is the order of
 * attachment, and it decides which component a look-up returns and which one hears a message
 * first. An object with no engine still records its state and components, but nothing is run for
 * them.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace sl {

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Engine::Current().CreateObject(name, parent);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (engine_) engine_->RefreshActivation(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> comp) {
    Component* raw = comp.get();
    // Set before the engine hears of the component, because Component::GetComponent returns null
    // without it.
    raw->gameObject_ = this;
    components_.push_back(std::move(comp));
    if (dead_) {
        // Its object's destroy handlers have run: it goes with the object and is never run.
        Log::Warning("a component was added to \"" + name_ + "\" after it was destroyed");
        raw->dead_ = raw->destroying_ = true;
        raw->Token()->target = nullptr;
        return;
    }
    if (engine_) engine_->OnComponentAttached(raw);
}

Component* GameObject::GetComponentByName(const std::string& className) const {
    for (const auto& c : components_)
        if (!c->IsDestroying() && c->Type().IsA(className)) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(const std::string& name, const Value& arg) {
    if (!activeInHierarchy_ || IsDestroying()) return false;
    bool received = false;
    // By index: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer stays good if a handler's addition reallocates the vector, since the
        // components live on the heap.
        Component* c = components_[i].get();
        if (c->IsDestroying()) continue;
        const TypeInfo::MessageInfo* m = c->Type().FindMessage(name);
        if (!m) continue;
        // Set before the call, so a handler that throws still counts as a receiver.
        received = true;
        try {
            m->call(*c, arg);
        } catch (const std::exception& e) {
            Log::Error("message \"" + name + "\" on " + name_ + " threw: " + e.what());
        } catch (...) {
            Log::Error("message \"" + name + "\" on " + name_ + " threw an unknown exception");
        }
        // A handler may have deactivated the object; later components then miss the message.
        if (!activeInHierarchy_) break;
    }
    if (!received) Log::Debug("message \"" + name + "\" has no receiver on " + name_);
    return received;
}

}  // namespace sl
