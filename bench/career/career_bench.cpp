#include "platform/core/log.h"
#include "scenes/career_sim.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

// The first story races of a new player, garage to garage, as `shiftlight sim career` plays them.
// Reports races per CPU second; the whole story is that many races (see the simulator's table).
void BM_CareerRacesPerCpuSecond(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    CareerSimOptions o;
    o.skill = "good";
    o.maxRaces = static_cast<int>(state.range(0));
    long long races = 0;
    double simulated = 0;
    for (auto _ : state) {
        CareerSimResult r = RunCareerSim(o);
        races += r.races;
        simulated += r.simulatedSeconds;
        ++o.seed;
    }
    state.counters["races"] = benchmark::Counter(static_cast<double>(races), benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CareerRacesPerCpuSecond)->Arg(6)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
