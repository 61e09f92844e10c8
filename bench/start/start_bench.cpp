#include "core/race_setup.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Quiet() {
    Log::SetConsoleLevel(LogLevel::Error);
    ProfileStore::UseInMemory();
    ResetRaceSetup();
}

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
