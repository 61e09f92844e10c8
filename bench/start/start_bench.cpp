/*
 * Measures the cost of delivering a burst of ad answers, and the time the game needs from launch
 * to its first frame. The burst runs inside this process on a bare engine. The launch benchmarks
 * start the real game as a child process, with one GameRun holding its arguments, environment and
 * profile directory for all iterations. One of them times the child until it has exited, the other
 * until a line of its log arrives through a pipe. Every child that starts must then go through
 * EndedCleanly, which waits for it and collects its exit status.
 */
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
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this. GameRun copies it so that the child inherits the
// caller's environment.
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
    // Counts every callback, whether it brings an ad or an error, since the fill rate of 0.5 lets
    // loads end either way. The callbacks hold it by reference.
    int answered = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            ads.Load(AdFormat::FullScreen, "unit", [&](std::shared_ptr<Ad>, const AdError*) { ++answered; });
        engine.Frame(kFrame);
    }
    state.SetItemsProcessed(static_cast<int64_t>(answered));
    // Detached first because ads, declared after the engine, is destroyed before it.
    engine.RemoveSystem(&ads);
}
BENCHMARK(BM_HouseAdsBurst)->Unit(benchmark::kMicrosecond);

// The game started for one frame (--seconds 0): arguments windowed (an offscreen window) or headless,
// the driver's shader cache warm or disabled (cold).
struct GameRun {
    std::vector<std::string> args, env;
    std::filesystem::path profile;

    GameRun(bool windowed, bool cold) {
        // The path is the same for every GameRun, so two must not be alive at once: the destructor
        // of one would delete the profile of the other. Within one run, later launches find what
        // earlier ones saved.
        profile = std::filesystem::temp_directory_path() / "sl-bench-start-profile";
        std::filesystem::create_directories(profile);
        args = {SL_GAME_BINARY, "--seconds", "0", "--profile-dir", profile.string()};
        if (!windowed) args.emplace_back("--headless");
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.emplace_back("SDL_VIDEODRIVER=offscreen");
        env.emplace_back("SDL_AUDIODRIVER=dummy");
        env.emplace_back(cold ? "MESA_SHADER_CACHE_DISABLE=true" : "MESA_SHADER_CACHE_DISABLE=false");
    }
    ~GameRun() { std::filesystem::remove_all(profile); }

    // Starts the game with its log into `logFd` (standard output to /dev/null); 0 when it would not start.
    pid_t Spawn(int logFd) {
        // The pointers lead into the strings of args and env, which must stay unchanged until
        // posix_spawn returns. Both arrays need the closing null pointer.
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> out;
            for (auto& s : v) out.push_back(s.data());
            out.push_back(nullptr);
            return out;
        };
        std::vector<char*> argv = pointers(args), envp = pointers(env);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        if (logFd >= 0)
            posix_spawn_file_actions_adddup2(&files, logFd, 2);
        else
            posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns 0 on success and an error number otherwise. A child's pid is never
        // 0, which leaves 0 free to mean failure.
        const bool ok = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&files);
        return ok ? pid : 0;
    }
};

// Must not be given 0, for which waitpid would wait for any child of the process group; callers
// test the pid first. A child killed by a signal counts as a failure, like a nonzero exit code.
bool EndedCleanly(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole process: start, the first frame, exit. This bounds the first frame from above.
void BM_StartToFirstFrame(benchmark::State& state) {
    GameRun run(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = run.Spawn(-1);
        if (!pid || !EndedCleanly(pid)) {
            state.SkipWithError("the game did not start and end cleanly");
            break;
        }
        // Read after EndedCleanly has returned, so the time includes the shutdown of the game.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"windowed", "cold"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// From starting the process to its log saying the first frame is presented; the exit is not counted.
void BM_FirstFrame(benchmark::State& state) {
    GameRun run(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = run.Spawn(fds[1]);
        // The parent's copy of the write end has to go, or read would never report the end of the
        // log and the loop below would hang.
        close(fds[1]);
        std::string log;
        double seconds = -1;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
            log.append(buf, static_cast<size_t>(n));
            // Searches the whole log so far, not just the new piece, as the line may be split
            // between two reads. Reading goes on after the match, so the child cannot block on a
            // full pipe before it exits.
            if (seconds < 0 && log.find("first frame presented") != std::string::npos)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        close(fds[0]);
        // A negative time means the log ended without the line, which fails the run even if the
        // exit code was 0.
        if (!pid || !EndedCleanly(pid) || seconds < 0) {
            state.SkipWithError("the game did not present a frame and end cleanly");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"windowed", "cold"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
