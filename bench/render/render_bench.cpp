// Frames per second of the game's scenes at 1280x720 in the real window and GL back end, at each
// quality preset, against the floor of this machine: a loop that only clears and swaps the same
// window. Prints every figure, its ratio to the floor, and each scene's Low and High against its Medium.
// The garage's main menu frame beside them. Also the peak memory of the game run for 10 s in an offscreen window on
// each drag strip.
//   SDL_VIDEODRIVER=offscreen build/release/bench/render/bench_render
// Frames are not finished one by one: the window keeps at most two in flight, as in the game, and the
// clock stops after the last one is done.

#include "core/fresh_run.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace sl {
namespace {

SdlWindow* SharedWindow() {
    static std::unique_ptr<SdlWindow> window = [] {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        auto w = SdlWindow::Open(o, error);
        if (!w) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return w;
    }();
    return window.get();
}

SdlWindow* WindowOrSkip(benchmark::State& state) {
    SdlWindow* w = SharedWindow();
    if (!w) state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen without a display)");
    return w;
}

// Frames before the timing starts: uploads, the first shadow map, entry animations.
void Warm(Engine& engine, SdlWindow* w, int frames) {
    for (int i = 0; i < frames; ++i) {
        w->PumpEvents();
        engine.Frame(1 / 60.f);
        w->Present();
    }
}

std::map<std::string, double>& Results() {
    static std::map<std::string, double> r;
    return r;
}

// CPU time of the whole process (the main thread and the rasteriser's threads), in ms: on a shared
// machine the wall clock says how busy the others are, this says what a frame costs.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void Record(benchmark::State& state, const std::string& name, std::chrono::steady_clock::time_point start) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["fps"] = fps;
    Results()[name] = fps;
}

void BM_ClearAndSwap(benchmark::State& state) {
    SdlWindow* w = WindowOrSkip(state);
    if (!w) return;
    Time::targetFrameRate = -1;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w->PumpEvents();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w->Width(), w->Height());
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->Present();
    }
    glFinish();
    Record(state, "clear", start);
}
BENCHMARK(BM_ClearAndSwap)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

const char* const kScenes[] = {"Showcase", "DragTrack", "Runway", "Tunnel", "DayTrack", "NightTrack"};
const char* const kQualityNames[] = {"low", "medium", "", "", "high"};

// One scene as the game runs it (widgets, physics, animation, sound into the silent mixer), drawn
// frame after frame from its start.
void BM_Scene(benchmark::State& state) {
    SdlWindow* w = WindowOrSkip(state);
    if (!w) return;
    const std::string scene = kScenes[state.range(0)];
    const int level = static_cast<int>(state.range(1));
    const bool widgets = state.range(2) != 0;
    const bool merged = state.range(3) != 0;
    Log::SetConsoleLevel(LogLevel::Error);
    std::string error;
    StartFreshRun({}, error);
    Time::targetFrameRate = -1;
    QualitySettings::SetQualityLevel(level);
    {
        Engine engine;
        InputSystem input;
        UiSystem ui;
        PhysicsSystem physics;
        Renderer renderer(&w->Backend());
        renderer.SetStaticBatching(merged);
        w->Backend().SetKeepUnchangedOverlay(merged);
        engine.AddSystem(&input);
        if (widgets) engine.AddSystem(&ui);
        engine.AddSystem(&physics);
        engine.AddSystem(&renderer);
        engine.AddSystem(&AnimationSystem::Instance());
        engine.LoadSceneNow(scene);
        Warm(engine, w, 20);  // the scenery settles and is merged too
        glFinish();
        double renderMs = 0, cpuMs = 0;
        const double process0 = ProcessCpuMs();
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            w->PumpEvents();
            engine.Frame(1 / 60.f);
            w->Present();
            renderMs += FrameStats::renderMs;
            cpuMs += FrameStats::cpuMs;
        }
        glFinish();
        const auto n = static_cast<double>(state.iterations());
        state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - process0) / n;
        state.counters["render_ms"] = renderMs / n;
        state.counters["cpu_ms"] = cpuMs / n;
        state.counters["draw_calls"] = static_cast<double>(w->Backend().LastFrameStats().drawCalls);
        state.counters["batches"] = static_cast<double>(renderer.Batcher().BatchCount());
        Record(state,
               scene + " " + kQualityNames[level] + (widgets ? "" : " (3D only)") + (merged ? "" : " as drawn before"),
               start);
        engine.RemoveSystem(&AnimationSystem::Instance());
    }
    QualitySettings::SetQualityLevel(1);
    w->Backend().SetKeepUnchangedOverlay(true);
    EndFreshRun();
}
// Args: scene, quality level, widgets drawn (the 3D stage alone with 0), settled scenery merged and
// an unchanged overlay kept (0: every renderer and every widget drawn each frame, as before).
BENCHMARK(BM_Scene)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 4}, {1}, {1}})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1}, {1}, {0}})
    ->Args({0, 1, 0, 1})
    ->ArgNames({"scene", "quality", "widgets", "merged"})
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// The garage's main menu as a player sees it, in the same window: the room with the floor's
// reflection camera, the moving paint reflection, and the shown car with a design of every part kind
// fitted (the second design of each, stored as owned), at Medium; argument 0 switches the reflection
// camera off, for its share.
void BM_GarageRendered(benchmark::State& state) {
    SdlWindow* w = WindowOrSkip(state);
    if (!w) return;
    Time::targetFrameRate = -1;
    Log::SetConsoleLevel(LogLevel::Error);
    ProfileStore::UseInMemory();
    ResetRaceSetup();
    ProfileStore::SetString(keys::kFirstRun, "Done");
    const std::string car(keys::kStarterCar);
    ProfileStore::SetString(car, std::string(keys::kUnlocked));
    ProfileStore::SetString(keys::CarKey(car, "Build"), "Built");
    for (const char* kind : {"Rim", "Hood", "Headlight", "Scoop", "Spoiler", "RSpoiler", "BodyKit"}) {
        ProfileStore::SetString(keys::PartKey(car, kind, 1), std::string(keys::kUnlocked));
        ProfileStore::SetInt(keys::CarKey(car, std::string(kind) + "Index"), 1);
    }
    ProfileStore::SetString(keys::CarKey(car, "HasBodyKit"), "Yes");
    QualitySettings::SetQualityLevel(1);
    Engine engine;
    InputSystem input;
    UiSystem ui;
    Renderer renderer(&w->Backend());
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    engine.AddSystem(&AnimationSystem::Instance());
    engine.AddSystem(&renderer);
    engine.LoadSceneNow("Garage");
    const bool mirror = state.range(0) != 0;
    if (!mirror)
        if (GameObject* eye = engine.Find("FloorReflection")) eye->SetActive(false);
    Warm(engine, w, 30);  // the reward card slides in too
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w->PumpEvents();
        engine.Frame(1 / 60.f);
        w->Present();
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(w->Backend().LastFrameStats().drawCalls);
    Record(state, mirror ? "garage q1" : "garage q1 without the reflection", start);
    engine.RemoveSystem(&renderer);
    engine.RemoveSystem(&AnimationSystem::Instance());
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
}
BENCHMARK(BM_GarageRendered)->Arg(1)->Arg(0)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

// The game itself run for 10 s on a strip in an offscreen window: the peak resident memory of the
// process (the frames in flight are capped, so it must not grow with the run).
void BM_PeakMemory(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    const std::filesystem::path profile = std::filesystem::temp_directory_path() / "sl-bench-render-profile";
    std::filesystem::create_directories(profile);
    std::vector<std::string> args = {SL_GAME_BINARY, "--scene", scene,           "--seconds",     "10",
                                     "--seed",       "1",       "--profile-dir", profile.string()};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> out;
        for (auto& s : v) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("the game would not start");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not end cleanly");
            break;
        }
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_PeakMemory)->DenseRange(1, 3)->ArgName("scene")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sl

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& r = sl::Results();
    if (r.count("clear")) std::printf("\nclear-and-swap floor: %.1f fps\n", r["clear"]);
    for (auto& [name, fps] : r)
        if (name != "clear" && r.count("clear"))
            std::printf("%s: %.1f fps (%.3f of the floor)\n", name.c_str(), fps, fps / r["clear"]);
    std::printf("\nagainst Medium:\n");
    for (const char* scene : sl::kScenes) {
        const std::string s = scene;
        if (!r.count(s + " medium")) continue;
        const double medium = r[s + " medium"];
        auto ratio = [&](const std::string& name, double base) {
            return r.count(name) && base > 0 ? r[name] / base : 0.0;
        };
        const double before = r.count(s + " medium as drawn before") ? r[s + " medium as drawn before"] : 0.0;
        std::printf("%s: low %.2fx, high %.2fx; against Medium as drawn before: medium %.2fx, low %.2fx\n", scene,
                    ratio(s + " low", medium), ratio(s + " high", medium), ratio(s + " medium", before),
                    ratio(s + " low", before));
    }
    if (r.count("garage q1") && r.count("Showcase medium") && r["garage q1"] > 0)
        std::printf("a garage frame takes %.2f times as long as a Showcase frame at Medium\n",
                    r["Showcase medium"] / r["garage q1"]);
    return 0;
}
