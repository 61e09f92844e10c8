#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_pilot.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One drag race on the day strip, driven by a perfect scripted player, from the intro panel on.
struct HeadlessRace {
    // `mixAudio` false pauses every sound: the null audio back end then skips mixing the engine tones
    // that nobody hears, which leaves the race logic alone to measure.
    explicit HeadlessRace(uint64_t seed, bool mixAudio = true) {
        Log::SetConsoleLevel(LogLevel::Error);
        ProfileStore::UseInMemory();
        ResetRaceSetup();
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        CarActivatorRecord::PlayerIndex = 5;
        CarActivatorRecord::EnemyIndex = 5;
        GameManager::EnemyPR = CarRoster::Game().Find(5)->StockPR;
        Random::Seed(seed);
        engine = std::make_unique<Engine>();
        engine->AddSystem(&physics);
        engine->BuildBatch([&] {
            DragStripPlan strip;
            race = BuildDragRace(strip);
            pilot = DragPilot::Seat(race);
        });
        engine->Frame(kFrame);
        AudioListener::SetPause(!mixAudio);
        race.raceContinue->OnClick();
    }
    ~HeadlessRace() {
        AudioListener::SetPause(false);
        engine->RemoveSystem(&physics);
        engine.reset();
        Log::ClearSink();
    }
    bool Launched() const { return race.meter->launched; }
    bool Over() const { return race.finishLine->RaceResult != "NoResult" && race.Player()->isHandbrake; }

    PhysicsSystem physics;
    std::unique_ptr<Engine> engine;
    DragRace race;
    DragPilot* pilot = nullptr;
};

// Whole races, cut-scene to finish; reports game seconds simulated per second of CPU.
void BM_DragRaceSimulatedSecondsPerCpuSecond(benchmark::State& state) {
    double simulated = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<HeadlessRace>(seed++, state.range(0) != 0);
        state.ResumeTiming();
        int frames = 0;
        while (!run->Over() && frames < 60 * 90) {
            run->engine->Frame(kFrame);
            ++frames;
        }
        simulated += frames * kFrame;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["race_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["race_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragRaceSimulatedSecondsPerCpuSecond)
    ->ArgName("audio")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// One frame of the race scene's logic (controls, meters, cars, cameras, clips, physics) mid-race.
void BM_DragSceneFrame(benchmark::State& state) {
    const bool audio = state.range(0) != 0;
    auto run = std::make_unique<HeadlessRace>(7, audio);
    uint64_t seed = 8;
    auto toLaunch = [&] {
        while (!run->Launched()) run->engine->Frame(kFrame);
    };
    toLaunch();
    for (auto _ : state) {
        if (run->Over()) {
            state.PauseTiming();
            run.reset();
            run = std::make_unique<HeadlessRace>(seed++, audio);
            toLaunch();
            state.ResumeTiming();
        }
        run->engine->Frame(kFrame);
    }
}
BENCHMARK(BM_DragSceneFrame)->ArgName("audio")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
