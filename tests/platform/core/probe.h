#pragma once

#include "platform/core/engine.h"
#include "platform/core/reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace sl::testing {

// Every handler a probe sees, as "id.Handler", in the order they ran.
std::vector<std::string>& Events();
// The events whose text contains `fragment`, in order.
std::vector<std::string> EventsWith(const std::string& fragment);

// Records its handlers; `hook`, when set, runs inside each handler after the event is noted, so that a
// test can act from within a handler (activate, destroy, start sequences).
class Probe : public Component {
    SL_COMPONENT(Probe)
public:
    explicit Probe(std::string probeId = {}) : id(std::move(probeId)) {}
    std::string id;
    std::function<void(Probe&, const std::string& handler)> hook;
    Value lastArg;
    int received = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping();
    void TakeInt(int v);
    void TakeFloat(float v);
    void TakeBool(bool v);
    void TakeString(std::string v);
    void TakeObject(GameObject* v);
    void Explode();

private:
    void Note(const std::string& handler);
};

// A probe on a new object, under `parent` when given.
Probe* MakeProbe(const std::string& id, GameObject* parent = nullptr);

}  // namespace sl::testing
