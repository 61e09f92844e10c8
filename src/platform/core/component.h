#pragma once

#include "platform/core/object.h"
#include "platform/core/value.h"

#include <cstdint>
#include <string>
#include <type_traits>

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
// It also tells the engine which per-frame handlers the class overrides, so that the frame loop
// visits only the components that have work in each pass.
#define SL_COMPONENT(T)                                                                      \
public:                                                                                      \
    static const ::sl::TypeInfo& StaticType();                                               \
    const ::sl::TypeInfo& Type() const override;                                             \
    static void Reflect(::sl::ClassInfo<T>& c);                                              \
    using SlReflectedClass = T;                                                              \
    static constexpr unsigned SlFrameHandlers() {                                            \
        return ::sl::FrameHandlerBit<decltype(&T::FixedUpdate)>(::sl::kFixedUpdateHandler) | \
               ::sl::FrameHandlerBit<decltype(&T::Update)>(::sl::kUpdateHandler) |           \
               ::sl::FrameHandlerBit<decltype(&T::LateUpdate)>(::sl::kLateUpdateHandler);    \
    }                                                                                        \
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

    // Whether this component belongs to the 2D interface (a widget, a layout rectangle, a canvas).
    // The interface walks only the objects that carry one, so the answer must be cheap.
    virtual bool IsUiPart() const { return false; }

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
    uint64_t attachOrder_ = 0;      // component order on its object, as a global sequence
    unsigned frameHandlers_ = ~0u;  // which of FixedUpdate, Update, LateUpdate it overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
};

// The per-frame handlers the engine dispatches by list.
inline constexpr unsigned kFixedUpdateHandler = 1u;
inline constexpr unsigned kUpdateHandler = 2u;
inline constexpr unsigned kLateUpdateHandler = 4u;

template <class MemberFn>
constexpr unsigned FrameHandlerBit(unsigned bit) {
    return std::is_same_v<MemberFn, void (Component::*)()> ? 0u : bit;
}

// The handlers a class overrides; every handler when the class (or a subclass written without
// SL_COMPONENT) cannot tell.
template <class T>
constexpr unsigned FrameHandlersOf() {
    if constexpr (requires { typename T::SlReflectedClass; }) {
        if constexpr (std::is_same_v<typename T::SlReflectedClass, T>) return T::SlFrameHandlers();
    }
    return ~0u;
}

}  // namespace sl
