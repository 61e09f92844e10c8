#include "core/race_setup.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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

// The game started, run for one frame (--seconds 0) and quit, as a player's start is (the process,
// the content, the first scene, the first frame); the exit is counted too, so this bounds the first
// frame from above. Arguments: windowed (an offscreen window) or headless; the driver's shader
// cache warm or disabled (cold).
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    const std::filesystem::path profile = std::filesystem::temp_directory_path() / "sl-bench-start-profile";
    std::filesystem::create_directories(profile);
    std::vector<std::string> args = {SL_GAME_BINARY, "--seconds", "0", "--profile-dir", profile.string()};
    if (!windowed) args.emplace_back("--headless");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.emplace_back(cold ? "MESA_SHADER_CACHE_DISABLE=true" : "MESA_SHADER_CACHE_DISABLE=false");
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> out;
        for (auto& s : v) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    // The game's log stays out of the benchmark's table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("the game would not start");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not end cleanly");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"windowed", "cold"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
