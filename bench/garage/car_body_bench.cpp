// Generating the cars' bodies: the lofted skins of all eleven roster cars, alone and as whole fitted
// models (every part design of their looks), as a race builds them.
//   build/release/bench/garage/bench_garage --benchmark_filter=Body

#include "core/car_roster.h"
#include "garage/garage_car_model.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/car_body.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

void BM_BodiesOfTheRoster(benchmark::State& state) {
    std::vector<CarModelStyle> styles;
    for (const RosterCar& car : CarRoster::Game().Cars()) styles.push_back(garage::StyleFor(car));
    size_t triangles = 0;
    for (auto _ : state)
        for (const CarModelStyle& s : styles) {
            CarBodyMeshes b = BuildCarBody(s);
            triangles = b.paint.indices.size() / 3;
            benchmark::DoNotOptimize(b);
        }
    state.counters["cars"] = static_cast<double>(styles.size());
    state.counters["paint_triangles_last"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BodiesOfTheRoster)->Unit(benchmark::kMillisecond);

void BM_FittedModelsOfTheRoster(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    ProfileStore::UseInMemory();
    Engine engine;
    for (auto _ : state) {
        std::vector<GameObject*> built;
        for (const RosterCar& car : CarRoster::Game().Cars())
            built.push_back(garage::BuildCustomCarModel(car, nullptr, garage::CarRole::Opponent).model.root);
        state.PauseTiming();
        for (GameObject* g : built) engine.Destroy(g);
        engine.Frame(1 / 60.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FittedModelsOfTheRoster)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl
