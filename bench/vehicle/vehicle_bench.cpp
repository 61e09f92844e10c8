#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/car_controller.h"
#include "scenes/test_track.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

// One fixed step (0.02 s of game time: FixedUpdate of every driver, the Bullet step with every car's
// wheels, trigger checks, then the frame's updates) with N AI cars under way on the test track.
void BM_TestTrackStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Time::Reset();
    Random::Seed(3);
    Engine engine;
    PhysicsSystem physics;
    engine.AddSystem(&physics);
    engine.BuildBatch([&] { BuildTestTrack({cars, false, false}); });
    // Get the field moving and spread out first.
    for (int i = 0; i < 50 * 10; ++i) engine.Frame(Time::fixedDeltaTime);
    for (auto _ : state) engine.Frame(Time::fixedDeltaTime);
    float speed = 0;
    for (CarController* c : engine.FindObjectsOfType<CarController>()) speed += c->currentSpeed;
    state.counters["cars"] = static_cast<double>(cars);
    state.counters["mean_kmh"] = speed / static_cast<float>(cars);
}
BENCHMARK(BM_TestTrackStep)->Arg(2)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
