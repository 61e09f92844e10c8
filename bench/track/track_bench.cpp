#include "platform/core/log.h"
#include "scenes/street_sim.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace sl {
namespace {

const char* const kTracks[] = {"DayTrack", "NightTrack"};

StreetSimOptions Race(int track) {
    StreetSimOptions o;
    o.track = kTracks[track];
    o.car = 4;
    o.enemy = 4;
    o.enemyPR = 200;
    return o;
}

// A race 20 s in, both cars driving and every police car of the track let loose after the player.
std::unique_ptr<StreetSimSession> MidRace(int track) {
    auto session = std::make_unique<StreetSimSession>(Race(track), 1);
    session->Start();
    for (int i = 0; i < 60 * 25; ++i) session->Frame();
    session->ReleaseAllPolice();
    for (int i = 0; i < 60; ++i) session->Frame();
    return session;
}

// One frame at 0.02 s: exactly one fixed step (physics, cars, AI, police, triggers) and the frame's logic.
void BM_StreetFixedStep(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    auto session = MidRace(static_cast<int>(state.range(0)));
    for (auto _ : state) session->Frame(0.02f);
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_StreetFixedStep)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A whole race frame at 60 frames a second (about 0.83 fixed steps on average), without drawing.
void BM_StreetRaceFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    auto session = MidRace(static_cast<int>(state.range(0)));
    for (auto _ : state) session->Frame();
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_StreetRaceFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Whole races as the street simulator runs them, scene building included: race seconds per CPU second.
void BM_StreetSimRaceSecondsPerCpuSecond(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    StreetSimOptions o = Race(static_cast<int>(state.range(0)));
    double simulated = 0;
    uint64_t seed = 1;
    for (auto _ : state) simulated += RaceStreetOnce(o, seed++).simulated;
    state.SetLabel(o.track);
    state.counters["race_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreetSimRaceSecondsPerCpuSecond)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
