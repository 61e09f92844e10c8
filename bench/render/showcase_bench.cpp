// Showcase frames per second at 1280x720 against the floor of this machine: a loop that only clears
// and swaps the same window. Prints both and their ratio per quality preset.
//   SDL_VIDEODRIVER=offscreen build/release/bench/render/bench_render

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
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
#include <map>
#include <memory>
#include <string>

namespace sl {
namespace {

SdlWindow* SharedWindow() {
    // The static local runs this lambda once, on the first call. A failed open leaves a null
    // pointer that is kept too, so later calls return null without trying again.
    static std::unique_ptr<SdlWindow> window = [] {
        WindowOptions o;
        o.hidden = true;
        // With vsync on, a swap would wait for the display, and the figures would show its refresh
        // rate instead of the cost of a frame.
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
    // SkipWithError only marks the run as failed and does not leave the caller, so each benchmark
    // must still return on the null pointer.
    if (!w) state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen without a display)");
    return w;
}

// Frames before the timing starts: uploads, the first shadow map, entry animations.
void Warm(Engine& engine, SdlWindow* w, int frames) {
    // Runs the same steps as the timed loops. At 1/60 s a frame, 5 frames move a scene on by about
    // 0.08 s and 30 frames by half a second.
    for (int i = 0; i < frames; ++i) {
        w->PumpEvents();
        engine.Frame(1 / 60.f);
        w->Present();
    }
}

// Filled by Record while the benchmarks run and read by main afterwards. The keys are plain
// strings that main looks up, so a renamed result must be renamed there as well.
std::map<std::string, double>& Results() {
    static std::map<std::string, double> r;
    return r;
}

// Call it right after the timed loop, since the clock is read here: 600 iterations in 3 s give 200
// fps. The library may call a benchmark several times while it looks for an iteration count that
// fills MinTime, and each call overwrites the entry, so the last one stays.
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
        // Framebuffer 0 is the window's own. Binding it each time keeps the clear off any other
        // target that was left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w->Width(), w->Height());
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->Present();
        glFinish();  // a frame counts once it is done, not when it is queued
    }
    Record(state, "clear", start);
}
// Real time decides when 2 s are reached, because time spent waiting in glFinish need not show up
// as CPU time of this thread.
BENCHMARK(BM_ClearAndSwap)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_Showcase(benchmark::State& state) {
    SdlWindow* w = WindowOrSkip(state);
    if (!w) return;
    Time::targetFrameRate = -1;
    int level = static_cast<int>(state.range(0));
    bool widgets = state.range(1) != 0;
    // Set before the renderer is made and the scene loaded, so both start at the level being
    // measured.
    QualitySettings::SetQualityLevel(level);
    Engine engine;
    InputSystem input;
    UiSystem ui;
    Renderer renderer(&w->Backend());
    engine.AddSystem(&input);
    // Without the UI system the scene still loads and animates. Comparing this run with the one at
    // the same level that has it gives the share of the widgets.
    if (widgets) engine.AddSystem(&ui);
    engine.AddSystem(&AnimationSystem::Instance());
    engine.AddSystem(&renderer);
    engine.LoadSceneNow("Showcase");
    Warm(engine, w, 5);
    double renderMs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w->PumpEvents();
        engine.Frame(1 / 60.f);
        w->Present();
        // The floor loop waits in the same way, which keeps the ratio between the two fair.
        glFinish();
        renderMs += FrameStats::renderMs;
    }
    // The render time is a mean over the timed frames, while the draw calls below are those of the
    // last frame alone.
    state.counters["render_hook_ms"] = renderMs / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(w->Backend().LastFrameStats().drawCalls);
    // Level 1 with widgets becomes "showcase q1", the key main compares with the garage. The
    // suffix keeps the run without widgets from overwriting it.
    Record(state, "showcase q" + std::to_string(level) + (widgets ? "" : " without widgets"), start);
    QualitySettings::SetQualityLevel(1);
}
// Args: quality level, widgets drawn (the 3D stage alone with 0).
BENCHMARK(BM_Showcase)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->UseRealTime()
    ->MinTime(3.0)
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
    // Comes before the writes below, so they go to the in-memory profile. All the keys must be in
    // place before LoadSceneNow, for the garage to find them when it starts.
    ProfileStore::UseInMemory();
    ResetRaceSetup();
    ProfileStore::SetString(keys::kFirstRun, "Done");
    const std::string car(keys::kStarterCar);
    ProfileStore::SetString(car, std::string(keys::kUnlocked));
    ProfileStore::SetString(keys::CarKey(car, "Build"), "Built");
    for (const char* kind : {"Rim", "Hood", "Headlight", "Scoop", "Spoiler", "RSpoiler", "BodyKit"}) {
        // The index marked as unlocked and the index chosen on the next line must agree. For
        // "Rim", design 1 is unlocked and "RimIndex" is set to 1; counting starts at 0, so that is
        // the second design.
        ProfileStore::SetString(keys::PartKey(car, kind, 1), std::string(keys::kUnlocked));
        ProfileStore::SetInt(keys::CarKey(car, std::string(kind) + "Index"), 1);
    }
    // The body kit has this flag besides its index, unlike the other kinds in the loop.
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
    // The object can be found only once the scene is loaded, and switching it off before Warm
    // keeps the reflection out of every timed frame. If Find returns null, nothing is changed.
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
    // The systems leave in the reverse of the order they were added, while all of them still
    // exist. The animation system is a shared instance that outlives this engine, so it has to be
    // detached for the next one.
    engine.RemoveSystem(&renderer);
    engine.RemoveSystem(&AnimationSystem::Instance());
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
}
BENCHMARK(BM_GarageRendered)->Arg(1)->Arg(0)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl

int main(int argc, char** argv) {
    // Only fills in a driver when none of the three variables is set, so a choice made by the
    // caller stands. It must come before the benchmarks run, as the first of them opens the
    // window.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& r = sl::Results();
    // A command line filter can leave benchmarks out, so presence is tested with count; operator[]
    // would add a missing name with 0 fps. With a floor of 2000 fps, a scene at 500 fps prints
    // 0.25.
    if (r.count("clear")) {
        std::printf("\nclear-and-swap floor: %.1f fps\n", r["clear"]);
        for (auto& [name, fps] : r)
            if (name != "clear") std::printf("%s: %.1f fps (%.2f of the floor)\n", name.c_str(), fps, fps / r["clear"]);
    }
    // Frame time is the inverse of fps, so the Showcase figure goes on top: 120 fps there against
    // 60 in the garage means a garage frame takes 2.00 times as long.
    if (r.count("garage q1") && r.count("showcase q1") && r["garage q1"] > 0)
        std::printf("a garage frame takes %.2f times as long as a Showcase frame at Medium\n",
                    r["showcase q1"] / r["garage q1"]);
    return 0;
}
