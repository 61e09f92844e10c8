#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/material_effects.h"
#include "fx/mirror_camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Quiet(bool firstRun) {
    Log::SetConsoleLevel(LogLevel::Error);
    ProfileStore::UseInMemory();
    ResetRaceSetup();
    if (!firstRun) ProfileStore::SetString(keys::kFirstRun, "Done");
}

// Entering the garage: the room, one model of each of the eleven cars with every part design, the
// camera and its clips, every menu screen and the first frame (argument 1: a new player's first visit,
// on the welcome screen; 0: the main menu with the chosen car shown).
void BM_EnterGarage(benchmark::State& state) {
    Quiet(state.range(0) == 1);
    Engine engine;
    for (auto _ : state) {
        engine.LoadSceneNow("Garage");
        engine.Frame(kFrame);
    }
    state.SetLabel(state.range(0) ? "first visit" : "main menu");
}
BENCHMARK(BM_EnterGarage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame of the garage's logic on the main menu, with the eleven car models loaded and one shown:
// the handlers, the clips (the turntable's ring, a panel's entry), the timed reward counting and the
// renderer's gathering and culling with the null back end; argument 1 adds the widgets' layout and
// overlay list.
void BM_GarageFrame(benchmark::State& state) {
    Quiet(false);
    Engine engine;
    UiSystem ui;
    Renderer renderer;
    if (state.range(0)) engine.AddSystem(&ui);
    engine.AddSystem(&renderer);
    engine.LoadSceneNow("Garage");
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    for (auto _ : state) {
        engine.Frame(kFrame);
        OverlayDrawList().Clear();
    }
    engine.RemoveSystem(&renderer);
    if (state.range(0)) engine.RemoveSystem(&ui);
    state.SetLabel(state.range(0) ? "with the widgets" : "logic and culling");
}
BENCHMARK(BM_GarageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The material effects' own work in one garage frame on the main menu: the scrolling textures, the
// flame's sprite sheet, every shown car's moving paint reflection, the floor's mirror camera following
// the main one and its limiter's schedule, called directly so nothing else is counted.
void BM_GarageEffectsLogic(benchmark::State& state) {
    Quiet(false);
    Engine engine;
    Renderer renderer;
    engine.AddSystem(&renderer);
    engine.LoadSceneNow("Garage");
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    auto scrolls = engine.FindObjectsOfType<AnimatedUVs>();
    auto sheets = engine.FindObjectsOfType<UVAnimation>();
    auto paints = engine.FindObjectsOfType<ScrollCarEnv>();
    auto limiters = engine.FindObjectsOfType<ReflectionCamLimiter>();
    auto mirrors = engine.FindObjectsOfType<MirrorCamera>();
    if (scrolls.empty() || sheets.empty() || paints.empty() || limiters.empty() || mirrors.empty()) {
        state.SkipWithError("the garage lacks one of its effects");
        return;
    }
    Time::deltaTime = kFrame;
    for (auto _ : state) {
        Time::time += kFrame;
        for (auto* c : scrolls) c->LateUpdate();
        for (auto* c : sheets) c->LateUpdate();
        for (auto* c : paints) c->FixedUpdate();
        for (auto* c : limiters) {
            c->Update();
            c->OnPostRender();
        }
        for (auto* c : mirrors) c->LateUpdate();
    }
    engine.RemoveSystem(&renderer);
    state.counters["components"] =
        static_cast<double>(scrolls.size() + sheets.size() + paints.size() + limiters.size() + mirrors.size());
}
BENCHMARK(BM_GarageEffectsLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
