/*
 * Keeps an ordered list of handlers, each a plain callback or a message name paired with a target
 * object, and runs them on demand. The same test, ui::Answers, decides whether a new binding is
 * reported as a fault and whether a stored one counts as dangling. Faults go through one handler
 * shared by the whole program. Targets are held by Ref and looked up again at each use, so a
 * binding may outlive its object.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace sl {

void UiEvent::Add(std::function<void()> callback) {
    // An empty callback is dropped, since calling an empty std::function throws.
    if (callback) handlers_.push_back({std::move(callback), false, {}, {}});
}

namespace {
void DefaultWiringFault(const std::string& fault) {
    Log::Error(fault);
#ifndef NDEBUG
    std::fprintf(stderr, "shiftlight: %s (a debug build stops here)\n", fault.c_str());
    std::abort();
#endif
}
ui::WiringFaultHandler& FaultHandler() {
    // Built on first use, so faults raised during static initialisation still find a handler.
    static ui::WiringFaultHandler handler = DefaultWiringFault;
    return handler;
}
}  // namespace

ui::WiringFaultHandler ui::SetWiringFaultHandler(WiringFaultHandler handler) {
    WiringFaultHandler previous = std::move(FaultHandler());
    // Passing an empty handler restores the default, so the stored one can be called without a
    // check.
    FaultHandler() = handler ? std::move(handler) : WiringFaultHandler(DefaultWiringFault);
    return previous;
}

bool ui::Answers(const GameObject* target, const std::string& operation) {
    if (!target || target->IsDestroying()) return false;
    for (const auto& c : target->Components())
        if (!c->IsDestroying() && c->Type().FindMessage(operation)) return true;
    return false;
}

void UiEvent::Add(GameObject* target, std::string operation, std::string_view source) {
    if (!ui::Answers(target, operation)) {
        std::string fault = "wiring: " + std::string(source) + " is bound to \"" + operation + "\" on ";
        fault += target ? "\"" + target->Name() + "\", which has no such operation" : "no object";
        FaultHandler()(fault);
    }
    // Stored even after a fault, if the fault handler returns: the binding then shows up in
    // DanglingBindings, and works once a component on the target answers the name.
    handlers_.push_back({{}, true, Ref<GameObject>(target), std::move(operation)});
}

std::vector<std::string> UiEvent::DanglingBindings() const {
    std::vector<std::string> out;
    for (const Handler& h : handlers_) {
        if (!h.bound || ui::Answers(h.target.Get(), h.operation)) continue;
        out.push_back(h.operation + " on " +
                      (h.target ? "\"" + h.target->Name() + "\"" : std::string("a gone object")));
    }
    return out;
}

void UiEvent::Invoke(const std::string& source, const Value& arg) const {
    // A handler may add or clear handlers, or destroy the widget; work on a copy.
    std::vector<Handler> handlers = handlers_;
    for (const Handler& h : handlers) {
        // The try is inside the loop so that one throwing handler does not stop those after it.
        try {
            if (!h.bound) {
                h.callback();
                continue;
            }
            GameObject* target = h.target.Get();
            // Tested just before the call, because an earlier handler in this loop may have
            // destroyed the target.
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
