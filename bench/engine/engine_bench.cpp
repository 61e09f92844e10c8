// Per-item costs of the engine's hot paths: Update dispatch, sequence resumes and messages.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

constexpr int kCount = 10000;

class Ticker : public Component {
    SL_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
SL_REGISTER(Ticker)
void Ticker::Reflect(ClassInfo<Ticker>&) {}

// A typical receiver: a few fields and messages, as game components have.
class Dashboard : public Component {
    SL_COMPONENT(Dashboard)
public:
    int speed = 0, gear = 1, laps = 0;
    void AddCops() { ++laps; }
    void SetGear(int g) { gear = g; }
    void EnableControls() {}
    void DisableControls() {}
    void Refresh() {}
};
SL_REGISTER(Dashboard)
void Dashboard::Reflect(ClassInfo<Dashboard>& c) {
    c.Name("Dashboard")
        .Field("speed", &Dashboard::speed)
        .Field("gear", &Dashboard::gear)
        .Message("AddCops", &Dashboard::AddCops)
        .Message("SetGear", &Dashboard::SetGear)
        .Message("EnableControls", &Dashboard::EnableControls)
        .Message("DisableControls", &Dashboard::DisableControls)
        .Message("Refresh", &Dashboard::Refresh);
}

class Idle : public Component {
    SL_COMPONENT(Idle)
};
SL_REGISTER(Idle)
void Idle::Reflect(ClassInfo<Idle>& c) { c.Name("Idle"); }

class SequenceHost : public Component {
    SL_COMPONENT(SequenceHost)
public:
    long resumes = 0;
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
    Sequence EveryWait() {
        for (;;) {
            co_await Wait(0.0f);
            ++resumes;
        }
    }
};
SL_REGISTER(SequenceHost)
void SequenceHost::Reflect(ClassInfo<SequenceHost>&) {}

void Quiet() { Log::SetConsoleLevel(LogLevel::Error); }

// Reports the cost of one item (an Update call, a resume, a message) next to the items per second.
void PerItem(benchmark::State& state, int64_t itemsPerIteration, const char* counter) {
    const auto items = static_cast<double>(state.iterations() * itemsPerIteration);
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
    state.counters[counter] = benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame over 10,000 objects, each with one component that overrides Update. The time scale is 0
// so that no fixed step runs: the frame is Update and LateUpdate dispatch and the end-of-frame pass.
void BM_UpdateDispatch(benchmark::State& state) {
    Quiet();
    Engine engine;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kCount; ++i) tickers.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    engine.Frame(1 / 60.f);
    Time::timeScale = 0.0f;
    for (auto _ : state) engine.Frame(1 / 60.f);
    benchmark::DoNotOptimize(tickers[0]->ticks);
    PerItem(state, kCount, "ns_per_update");
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// A whole frame at time scale 1 (fixed steps included) over 10,000 updating components.
void BM_FrameWithFixedSteps(benchmark::State& state) {
    Quiet();
    Engine engine;
    for (int i = 0; i < kCount; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    engine.Frame(1 / 60.f);
    for (auto _ : state) engine.Frame(1 / 60.f);
    PerItem(state, kCount, "ns_per_component");
}
BENCHMARK(BM_FrameWithFixedSteps)->Unit(benchmark::kMicrosecond);

// 10,000 sequences, all due every frame; arg 0 waits with NextFrame, arg 1 with Wait(0).
void BM_SequenceResume(benchmark::State& state) {
    Quiet();
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<SequenceHost>();
    for (int i = 0; i < kCount; ++i) host->StartSequence(state.range(0) == 0 ? host->EveryFrame() : host->EveryWait());
    engine.Frame(1 / 60.f);
    Time::timeScale = state.range(0) == 0 ? 0.0f : 1.0f;
    for (auto _ : state) engine.Frame(1 / 60.f);
    benchmark::DoNotOptimize(host->resumes);
    PerItem(state, kCount, "ns_per_resume");
}
BENCHMARK(BM_SequenceResume)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 10,000 sequences of which only a few are due each frame: the cost of waiting.
void BM_SequencesWaiting(benchmark::State& state) {
    Quiet();
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<SequenceHost>();
    auto longWait = []() -> Sequence { co_await Wait(1e6f); };
    for (int i = 0; i < kCount; ++i) host->StartSequence(longWait());
    engine.Frame(1 / 60.f);
    for (auto _ : state) engine.Frame(1 / 60.f);
    PerItem(state, kCount, "ns_per_waiting");
}
BENCHMARK(BM_SequencesWaiting)->Unit(benchmark::kMicrosecond);

// SendMessage by name to an object with a transform, two other components and the receiver last.
// Arg 0: no argument; arg 1: an int argument.
void BM_SendMessage(benchmark::State& state) {
    Quiet();
    Engine engine;
    GameObject* o = GameObject::Create("car");
    o->AddComponent<Idle>();
    o->AddComponent<Ticker>();
    auto* d = o->AddComponent<Dashboard>();
    const std::string name = state.range(0) == 0 ? "AddCops" : "SetGear";
    const Value arg = state.range(0) == 0 ? Value() : Value(3);
    for (auto _ : state) benchmark::DoNotOptimize(o->SendMessage(name, arg));
    benchmark::DoNotOptimize(d->laps);
    PerItem(state, 1, "ns_per_message");
}
BENCHMARK(BM_SendMessage)->Arg(0)->Arg(1);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
