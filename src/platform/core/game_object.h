#pragma once

#include "platform/core/component.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class Engine;

// A named, tagged node of the scene tree holding a Transform and components.
class GameObject : public Object {
public:
    // Creates an object in the current engine's scene, optionally under a parent (keeping local values).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable (or OnDisable) of this object and every descendant whose state changes,
    // synchronously, inside the call.
    void SetActive(bool active);

    Transform* transform() { return transform_; }
    const Transform* transform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Root();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = comp.get();
        static_cast<Component*>(raw)->frameHandlers_ = FrameHandlersOf<T>();
        AttachComponent(std::move(comp));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants, in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // First component whose reflected class name (or a base's) is `className`.
    Component* GetComponentByName(const std::string& className) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the handler registered under `name` on every component, enabled or not. An inactive object
    // receives nothing; no receiver is a no-op. Returns whether some component received it.
    bool SendMessage(const std::string& name, const Value& arg = {});

    uint64_t CreationIndex() const { return creationIndex_; }
    bool DontDestroy() const { return dontDestroy_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> comp);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroy_ = false;
    uint64_t creationIndex_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace sl
