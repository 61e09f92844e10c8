#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace sl {

class GameObject;
class Transform;
class Collider;
class TypeInfo;
class Sequence;
template <class T>
class ClassInfo;

// Declares a component class's reflection in its header; pair it with SL_REGISTER(Class) in the .cpp,
// which also needs a definition of `static void Reflect(ClassInfo<Class>& c)`.
#define SL_COMPONENT(T)                                    \
public:                                                    \
    static const ::sl::TypeInfo& StaticType();             \
    const ::sl::TypeInfo& Type() const override;           \
    static void Reflect(::sl::ClassInfo<T>& c);            \
                                                           \
private:

// Base of every game and engine component. Handlers are optional; the engine calls them in the order
// described in docs/architecture.md.
class Component : public Object {
public:
    ~Component() override = default;

    virtual const TypeInfo& Type() const;
    static const TypeInfo& StaticType();

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Convenience forwards to the owning object.
    void SendMessage(const std::string& name, const Value& arg = {}) const;
    template <class T>
    T* GetComponent() const;

    // Sequences owned by this component; they stop when its object is deactivated or destroyed.
    void StartSequence(Sequence seq);
    void StartSequence(const std::string& name, Sequence seq);
    void StopSequence(const std::string& name);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(const Collider&) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
};

}  // namespace sl
