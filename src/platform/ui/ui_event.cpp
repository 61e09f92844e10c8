#include "platform/ui/ui_event.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <exception>

namespace sl {

void UiEvent::Add(std::function<void()> callback) {
    if (callback) handlers_.push_back({std::move(callback), false, {}, {}});
}

void UiEvent::Add(GameObject* target, std::string operation) {
    handlers_.push_back({{}, true, Ref<GameObject>(target), std::move(operation)});
}

void UiEvent::Invoke(const std::string& source, const Value& arg) const {
    // A handler may add or clear handlers, or destroy the widget; work on a copy.
    std::vector<Handler> handlers = handlers_;
    for (const Handler& h : handlers) {
        try {
            if (!h.bound) {
                h.callback();
                continue;
            }
            GameObject* target = h.target.Get();
            if (!target || target->IsDestroying()) {
                Log::Debug(source + ": the object of \"" + h.operation + "\" is gone");
                continue;
            }
            if (!target->ActiveInHierarchy()) continue;  // inactive objects receive nothing
            if (!target->SendMessage(h.operation, arg))
                Log::Warning(source + ": no operation \"" + h.operation + "\" on \"" + target->Name() + "\"");
        } catch (const std::exception& e) {
            Log::Error(source + ": handler failed: " + e.what());
        } catch (...) {
            Log::Error(source + ": handler failed");
        }
    }
}

}  // namespace sl
