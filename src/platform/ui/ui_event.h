#pragma once

#include "platform/core/object.h"
#include "platform/core/value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class GameObject;

// What a widget calls when something happens to it: plain callbacks, and operations bound by name on a
// target object (the reflected message of a component there, e.g. "OnClick"). The binding is checked
// when it is made: a null object, or one that no component answers under that name, is a wiring
// fault (see ui::SetWiringFaultHandler), so the components must be on the object before the wiring.
// At the call, a bound operation whose object is gone is skipped; one that nothing answers any more is
// logged as a warning.
class UiEvent {
public:
    void Add(std::function<void()> callback);
    // `source` names the widget in the fault's message.
    void Add(GameObject* target, std::string operation, std::string_view source = "a widget");
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    // The bound operations that nothing answers now (their object gone, or no component of it
    // registering the name), one line each: "OPERATION on OBJECT".
    std::vector<std::string> DanglingBindings() const;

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

namespace ui {
// What a wiring fault does. By default it is an error in the log and, in a debug build, a stop with
// the message (a broken scene is found the first time it is built); a release build logs it and goes
// on. Tests that look for faults install their own; the previous handler is returned.
using WiringFaultHandler = std::function<void(const std::string& fault)>;
WiringFaultHandler SetWiringFaultHandler(WiringFaultHandler handler);
// Whether some component of `target` registers `operation` as a message.
bool Answers(const GameObject* target, const std::string& operation);
}  // namespace ui

}  // namespace sl
