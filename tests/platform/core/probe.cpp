/*
 * This is the recording side of the probe used by the engine tests. Lifecycle handlers and Ping go
 * through Note, which appends to the list behind Events and then runs the hook, while the Take
 * methods count the call and keep its argument in lastArg.
 */
#include "probe.h"

#include <stdexcept>

namespace sl::testing {

std::vector<std::string>& Events() {
    // A function-local static is built on first use and then lives across tests, so a fixture has
    // to clear it.
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> EventsWith(const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& e : Events())
        if (e.find(fragment) != std::string::npos) out.push_back(e);
    return out;
}

SL_REGISTER(Probe)
void Probe::Reflect(ClassInfo<Probe>& c) {
    c.Name("Probe")
        .Field("id", &Probe::id)
        .Field("received", &Probe::received)
        .Message("Ping", &Probe::Ping)
        .Message("TakeInt", &Probe::TakeInt)
        .Message("TakeFloat", &Probe::TakeFloat)
        .Message("TakeBool", &Probe::TakeBool)
        .Message("TakeString", &Probe::TakeString)
        .Message("TakeObject", &Probe::TakeObject)
        .Message("Explode", &Probe::Explode);
}

void Probe::Note(const std::string& handler) {
    // The event is stored before the hook runs, so whatever the hook triggers is listed after it.
    Events().push_back(id + "." + handler);
    if (hook) hook(*this, handler);
}

void Probe::Ping() {
    ++received;
    Note("Ping");
}
void Probe::TakeInt(int v) {
    ++received;
    lastArg = v;
}
void Probe::TakeFloat(float v) {
    ++received;
    lastArg = v;
}
void Probe::TakeBool(bool v) {
    ++received;
    lastArg = v;
}
void Probe::TakeString(std::string v) {
    ++received;
    lastArg = std::move(v);
}
void Probe::TakeObject(GameObject* v) {
    ++received;
    lastArg = v;
}
void Probe::Explode() { throw std::runtime_error("boom"); }

Probe* MakeProbe(const std::string& id, GameObject* parent) {
    return GameObject::Create(id, parent)->AddComponent<Probe>(id);
}

}  // namespace sl::testing
