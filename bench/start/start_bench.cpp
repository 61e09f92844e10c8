#include "core/race_setup.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Quiet() {
    Log::SetConsoleLevel(LogLevel::Error);
    ProfileStore::UseInMemory();
    ResetRaceSetup();
}

// Building the hub scene: wallet, status button, 33 quick races and the timed reward's screens.
void BM_BuildGarageHub(benchmark::State& state) {
    Quiet();
    Engine engine;
    for (auto _ : state) {
        engine.LoadSceneNow("Garage");
        engine.Frame(kFrame);
    }
    state.SetLabel("scene build and first frame");
}
BENCHMARK(BM_BuildGarageHub)->Unit(benchmark::kMillisecond);

// One frame of the hub with the timed reward counting: logic, touch routing and the overlay list.
void BM_GarageHubFrame(benchmark::State& state) {
    Quiet();
    Engine engine;
    UiSystem ui;
    engine.AddSystem(&ui);
    engine.LoadSceneNow("Garage");
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    for (auto _ : state) {
        engine.Frame(kFrame);
        OverlayDrawList().Clear();
    }
    engine.RemoveSystem(&ui);
}
BENCHMARK(BM_GarageHubFrame)->Unit(benchmark::kMicrosecond);

// 1,000 loads answered in one frame (a burst no game makes, to show the delivery cost per answer).
void BM_HouseAdsBurst(benchmark::State& state) {
    Quiet();
    Engine engine;
    HouseAdsSettings settings;
    settings.loadLatency = 0;
    settings.fillRate = 0.5f;
    HouseAds ads(settings);
    engine.AddSystem(&ads);
    int answered = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            ads.Load(AdFormat::FullScreen, "unit", [&](std::shared_ptr<Ad>, const AdError*) { ++answered; });
        engine.Frame(kFrame);
    }
    state.SetItemsProcessed(static_cast<int64_t>(answered));
    engine.RemoveSystem(&ads);
}
BENCHMARK(BM_HouseAdsBurst)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
