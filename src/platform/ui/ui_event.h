#pragma once

#include "platform/core/object.h"
#include "platform/core/value.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

class GameObject;

// What a widget calls when something happens to it: plain callbacks, and operations bound by name on a
// target object (the reflected message of a component there, e.g. "OnClick"). A bound operation whose
// object is gone is skipped; one that no component of the object answers is logged as a warning.
class UiEvent {
public:
    void Add(std::function<void()> callback);
    void Add(GameObject* target, std::string operation);
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Calls every handler in the order they were added; `arg` goes to bound operations.
    // `source` names the widget in log lines.
    void Invoke(const std::string& source, const Value& arg = {}) const;

private:
    struct Handler {
        std::function<void()> callback;
        bool bound = false;
        Ref<GameObject> target;
        std::string operation;
    };
    std::vector<Handler> handlers_;
};

}  // namespace sl
