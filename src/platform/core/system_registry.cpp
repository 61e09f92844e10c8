#include "platform/core/system_registry.h"

#include <algorithm>

namespace sl {

void SystemRegistry::Insert(std::type_index type, void* system, const EngineSystem* asSystem,
                            std::unique_ptr<HolderBase> owned) {
    for (Entry& e : entries_)
        if (e.type == type && !e.owned) {
            e.system = system;
            e.asSystem = asSystem;
            e.owned = std::move(owned);
            return;
        }
    entries_.push_back({type, system, asSystem, std::move(owned)});
}

void* SystemRegistry::Find(std::type_index type) const {
    for (const Entry& e : entries_)
        if (e.type == type) return e.system;
    return nullptr;
}

void SystemRegistry::Forget(const EngineSystem* system) {
    if (!system) return;
    // An owned entry stays: its holder is what is being destroyed, and Clear pops it itself.
    std::erase_if(entries_, [system](const Entry& e) { return e.asSystem == system && !e.owned; });
}

void SystemRegistry::Drop(std::type_index type) {
    std::erase_if(entries_, [type](const Entry& e) { return e.type == type && !e.owned; });
}

void SystemRegistry::Clear() {
    // Newest first, one at a time: a system's destructor may still look up the older ones.
    while (!entries_.empty()) {
        std::unique_ptr<HolderBase> owned = std::move(entries_.back().owned);
        entries_.pop_back();
        owned.reset();
    }
}

}  // namespace sl
