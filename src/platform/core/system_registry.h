#pragma once

#include "platform/core/engine_system.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sl {

// The systems of one engine by type: the physics world, the renderer, the audio mixer, the ad network.
// A system is either owned (made with Add, destroyed with the registry, newest first) or lent (Provide:
// someone else owns it and it leaves with Forget). Get<T>() finds a system under the type it was
// registered as, so an interface (AdSdk) can be registered for the implementation behind it.
class SystemRegistry {
public:
    SystemRegistry() = default;
    ~SystemRegistry() { Clear(); }
    SystemRegistry(const SystemRegistry&) = delete;
    SystemRegistry& operator=(const SystemRegistry&) = delete;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T* system = &holder->value;
        Insert(typeid(T), system, AsEngineSystem(system), std::move(holder));
        return *system;
    }
    template <class T>
    void Provide(T* system) {
        if (system) Insert(typeid(T), system, AsEngineSystem(system), nullptr);
    }
    template <class T>
    T* Get() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    // Drops every entry of a system that is going away (owned ones are not destroyed by this).
    void Forget(const EngineSystem* system);
    // Drops the lent system registered under `type`, if any.
    void Drop(std::type_index type);
    // Destroys the owned systems, newest first, and drops the lent ones.
    void Clear();
    bool Empty() const { return entries_.empty(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        template <class... Args>
        explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    struct Entry {
        std::type_index type;
        void* system;
        const EngineSystem* asSystem;  // the same object seen as a frame system, for Forget
        std::unique_ptr<HolderBase> owned;
    };
    template <class T>
    static const EngineSystem* AsEngineSystem(T* system) {
        if constexpr (std::is_base_of_v<EngineSystem, T>)
            return system;
        else if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const EngineSystem*>(system);
        else
            return nullptr;
    }
    void Insert(std::type_index type, void* system, const EngineSystem* asSystem, std::unique_ptr<HolderBase> owned);
    void* Find(std::type_index type) const;

    std::vector<Entry> entries_;  // in the order they were registered
};

}  // namespace sl
