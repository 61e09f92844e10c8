#include "platform/core/log.h"
#include "scenes/drag_sim.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

// Whole races in the real strip scenes, as the balancing simulator runs them: the scene built with its
// surroundings, a fresh engine and physics world, the scripted driver, intro card to the finish.
// Reports game seconds per second of CPU, loading included. The second argument is the races per
// simulator call: one call of 1 race pays for everything once per race, one of 10 shares the cars'
// meshes between its races as `shiftlight sim drag --runs 10` does.
void BM_StripRaceSimulatedSecondsPerCpuSecond(benchmark::State& state) {
    static const char* const kScenes[] = {"DragTrack", "Runway", "Tunnel"};
    Log::SetConsoleLevel(LogLevel::Error);
    DragSimOptions o;
    o.scene = kScenes[state.range(0)];
    o.car = 5;
    o.enemy = 5;
    o.runs = static_cast<int>(state.range(1));
    double simulated = 0;
    for (auto _ : state) {
        DragSimResult r = RunDragSim(o);
        for (const DragSimRun& run : r.runs) simulated += run.simulated;
        o.seed += static_cast<uint64_t>(o.runs);
    }
    state.SetLabel(o.scene);
    state.counters["race_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StripRaceSimulatedSecondsPerCpuSecond)
    ->ArgNames({"strip", "races"})
    ->ArgsProduct({{0, 1, 2}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
