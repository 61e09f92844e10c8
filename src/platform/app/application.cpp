/*
 * Keeps the application's process-wide state, parses the command line and runs the frame loop. One
 * static state object stands behind the getters and setters, and the window host and the loop meet
 * there: closing the window sets the quit flag, which the loop tests before a frame, and
 * destroying the window clears the back end. The parser fills only the struct it is given;
 * SetOptions is what publishes it. The loop takes its options as an argument but the back end from
 * the shared state, so a windowed run needs the back end set before the loop starts.
 */
#include "platform/app/application.h"

#include "platform/core/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// posix_spawnp wants the child's environment as an argument; this hands on the one of this
// process.
extern char** environ;

namespace sl {
namespace {
// The back end is borrowed: nothing here deletes it, and the window host drops the pointer when
// that window is destroyed.
struct AppState {
    PlatformKind platform = PlatformKind::Desktop;
    bool quit = false;
    bool neverSleep = false;
    AppOptions options;
    PresentationBackend* backend = nullptr;
    std::function<bool(const std::string&)> urlOpener;
};
AppState& State() {
    // Built on first use, so the state can also be reached while other static objects are being
    // initialised.
    static AppState s;
    return s;
}

bool IsWebAddress(const std::string& url) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. It is
    // case-sensitive.
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    // Refuses spaces and control characters. Without the cast, bytes from 0x80 up would be
    // negative where char is signed and would be refused as well.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return url.size() > 8;
}

// Returns true once the process has started. Its exit status is not examined, so true does not
// mean that a page was shown.
bool LaunchBrowser(const std::string& url) {
    // xdg-open with the address as one argument, no shell between.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    // Returns the error number itself instead of setting errno, so `rc` alone tells whether the
    // start failed.
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // xdg-open returns quickly; reap it on a detached thread so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

PlatformKind Application::Platform() { return State().platform; }
void Application::SetPlatform(PlatformKind platform) { State().platform = platform; }

// The address is checked before the hook is asked, so the hook receives only accepted addresses.
// Without a hook a headless run reports success and starts nothing.
bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    Log::Info("opening " + url);
    if (State().urlOpener) return State().urlOpener(url);
    if (State().options.headless) return true;
    return LaunchBrowser(url);
}

// An empty function removes the hook, because OpenURL tests it before calling.
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

void Application::SetScreenSleepTimeout(bool neverSleep) { State().neverSleep = neverSleep; }
bool Application::ScreenNeverSleeps() { return State().neverSleep; }

const AppOptions& Application::Options() { return State().options; }
// Also overwrites the platform, so a SetPlatform meant to differ from the options has to come
// after this call.
void Application::SetOptions(const AppOptions& options) {
    State().options = options;
    State().platform = options.platform;
}

PresentationBackend* Application::Backend() { return State().backend; }
void Application::SetBackend(PresentationBackend* backend) { State().backend = backend; }

// The host has no data of its own and lives in a static, so the reference stays valid after the
// call.
WindowHost& Application::Host() {
    struct AppWindowHost : WindowHost {
        bool ScreenNeverSleeps() const override { return Application::ScreenNeverSleeps(); }
        void WindowClosed() override { Application::Quit(); }
        void WindowDestroyed(PresentationBackend& window) override {
            // The comparison keeps the current back end in place when some other window is
            // destroyed.
            if (Application::Backend() == &window) Application::SetBackend(nullptr);
        }
    };
    static AppWindowHost host;
    return host;
}

// Kept in step with ParseAppOptions by hand. --help and --version have no branch there and land in
// `extra` with the other unknown arguments.
std::string AppUsage() {
    return "usage: shiftlight [options]\n"
           "       shiftlight TOOL ARGS...   (the tools and their commands are listed below)\n"
           "\n"
           "options:\n"
           "  --headless              run without a window (fixed frame time)\n"
           "  --seed N                seed the game's random draws\n"
           "  --frame-dt SECONDS      headless frame time, 0.0001 to 1 (default 1/60)\n"
           "  --seconds SECONDS       run length without a script (headless default 10; 0 is one frame)\n"
           "  --scene NAME            start in this scene instead of the start scene\n"
           "  --script FILE           run a scenario script (headless unless --window) and exit with\n"
           "                          0 (passed), 1 (an expectation failed) or 2 (the script is wrong)\n"
           "  --window                with --script: run the script in the window\n"
           "  --profile-dir DIR       keep the save data in DIR\n"
           "  --log-file FILE         also write the log to FILE\n"
           "  --platform android|desktop  what the platform query answers\n"
           "  --screenshot SECONDS:PATH   write a PNG of the frame at that time\n"
           "  --help, --version\n";
}

// Writes into `o` while reading, so after a failure `o` holds the options parsed so far. A
// repeated option replaces the earlier value, except --screenshot, which adds to the list. `error`
// should be empty on entry, because the screenshot branch tests it to see whether a message is
// already there.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    auto need = [&](size_t& i, const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // Moves the caller's index onto the value, so the loop does not read the value as an
        // option. The value is taken as it is, even if it starts with "--".
        out = args[++i];
        return true;
    };
    auto toFloat = [&](const std::string& flag, const std::string& s, float& out) {
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        // `end` must reach the terminator, so "1.5s" is refused. An empty string would pass that
        // test and is checked separately. isfinite refuses "inf", "nan" and "1e99", which
        // overflows a float to infinity.
        if (s.empty() || *end != '\0' || !std::isfinite(out)) {
            error = flag + ": \"" + s + "\" is not a number";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it, so an old ERANGE would make a
            // good seed look too large.
            errno = 0;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull would take "-1" as 2^64-1 and clamp what is too large: both refused.
            if (v.empty() || *end != '\0' || v[0] == '-' || v[0] == '+' || errno == ERANGE) {
                error = "--seed: \"" + v + "\" is not a whole number from 0 to 18446744073709551615";
                return false;
            }
            o.seedSet = true;
        } else if (a == "--frame-dt") {
            if (!need(i, a, v) || !toFloat(a, v, o.frameDt)) return false;
            if (!ValidFrameTime(o.frameDt)) {
                error = std::string("--frame-dt: ") + FrameTimeRule();
                return false;
            }
        } else if (a == "--seconds") {
            if (!need(i, a, v) || !toFloat(a, v, o.runSeconds)) return false;
            // Negative values are refused because RunMainLoop reads a negative run length as not
            // given.
            if (!(o.runSeconds >= 0) || !std::isfinite(o.runSeconds)) {
                error = "--seconds: expected 0 (one frame) or more, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--scene") {
            if (!need(i, a, o.startScene)) return false;
        } else if (a == "--script") {
            if (!need(i, a, o.scriptFile)) return false;
        } else if (a == "--profile-dir") {
            if (!need(i, a, o.profileDir)) return false;
            // An empty folder would quietly mean the player's own save.
            if (o.profileDir.empty()) {
                error = "--profile-dir needs a folder";
                return false;
            }
        } else if (a == "--log-file") {
            if (!need(i, a, o.logFile)) return false;
        } else if (a == "--platform") {
            if (!need(i, a, v)) return false;
            if (v == "android")
                o.platform = PlatformKind::Android;
            else if (v == "desktop")
                o.platform = PlatformKind::Desktop;
            else {
                error = "--platform: expected android or desktop, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!need(i, a, v)) return false;
            // The first colon splits the value, so the path may contain more of them:
            // "2.5:a:b.png" gives 2.5 seconds and the path "a:b.png".
            size_t colon = v.find(':');
            AppOptions::Screenshot shot;
            if (colon == std::string::npos || !toFloat(a, v.substr(0, colon), shot.seconds) || colon + 1 >= v.size()) {
                // A message already written by toFloat is more exact and is kept.
                if (error.empty()) error = "--screenshot: expected SECONDS:PATH, got \"" + v + "\"";
                return false;
            }
            shot.path = v.substr(colon + 1);
            o.screenshots.push_back(shot);
        } else {
            // Not an error here: whoever reads `extra` decides about it.
            o.extra.push_back(a);
        }
    }
    // The checks that combine options come after the loop, so the order of the arguments does not
    // matter.
    if (!o.scriptFile.empty() && !o.screenshots.empty()) {
        error = "--screenshot goes without --script (a script takes its screenshots with its screenshot command)";
        return false;
    }
    if (!o.scriptFile.empty() && !o.window) o.headless = true;
    return true;
}

// `afterFrame` runs before Present, so a screenshot it requests is already in place when the frame
// is presented.
bool StepFrame(Engine& engine, float dt, const std::function<void()>& afterFrame) {
    PresentationBackend* backend = Application::Backend();
    if (backend && !backend->PumpEvents()) return false;
    engine.Frame(dt);
    if (afterFrame) afterFrame();
    if (backend) {
        // Both readings start after the engine's frame and the callback, so their time is not
        // counted as presenting.
        auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = FrameStats::ThreadCpuMs();
        backend->Present();
        FrameStats::AddPresent(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                               FrameStats::ThreadCpuMs() - cpu0);
    }
    return true;
}

// Unless quit is already requested, at least one frame is begun, since the other ways out are
// tested after it. The quit flag is not cleared here: one left over from an earlier run ends this
// one at once, unless ClearQuit is called first.
int RunMainLoop(Engine& engine, const AppOptions& options, const std::function<bool()>& stopWhen) {
    using Clock = std::chrono::steady_clock;
    PresentationBackend* backend = Application::Backend();
    std::vector<AppOptions::Screenshot> shots = options.screenshots;
    // Remembered up front because `shots` shrinks as they are taken. Without it, a run with no
    // screenshots would end after its first frame.
    const bool endAfterShots = !shots.empty();
    bool shotFailed = false;
    auto takeShots = [&] {
        for (auto it = shots.begin(); it != shots.end();) {
            if (Time::realtimeSinceStartup >= it->seconds) {
                if (!backend || !backend->RequestScreenshot(it->path)) {
                    Log::Error("screenshot " + it->path +
                               ": not written, there is no window (leave out --headless; SDL_VIDEODRIVER=offscreen "
                               "renders without a display)");
                    shotFailed = true;
                }
                // Removed even when the request failed, so a screenshot is tried and reported
                // once. erase returns the next element, hence no ++ in this branch.
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
    };
    auto last = Clock::now();
    bool presented = false;
    while (!Application::QuitRequested()) {
        float dt = options.frameDt;
        // Only a windowed run measures real time; otherwise the fixed frame time set above stands.
        if (backend && !options.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (!StepFrame(engine, dt, takeShots)) break;
        if (!presented) Log::Info("first frame presented");  // the start-up benchmark waits for this line
        presented = true;
        // Failures that show up after a request was accepted arrive here. The |= keeps an earlier
        // failure from being overwritten by a later success.
        if (backend)
            for (const auto& result : backend->TakeScreenshotResults()) shotFailed |= !result.error.empty();
        if (endAfterShots && shots.empty()) break;  // every screenshot is taken: the run has done its work
        if (stopWhen && stopWhen()) break;
        // A headless run without a script lasts 10 s unless --seconds says otherwise; a window runs
        // until it is closed or for --seconds. --seconds 0 is a single frame.
        if ((!backend || options.headless || options.runSeconds >= 0) && !stopWhen && options.scriptFile.empty()) {
            // The 10 s apply only without a back end or when headless, since a window gets here
            // only with a run length of 0 or more.
            float limit = options.runSeconds >= 0 ? options.runSeconds : 10.0f;
            if (Time::realtimeSinceStartup >= limit) break;
        }
    }
    // What is left was due after the end. With --seconds 3 and a screenshot at 5, the loop stops
    // at 3, the screenshot is reported here and the exit code is 1.
    for (const auto& shot : shots) {
        Log::Error("screenshot " + shot.path + ": not written, the run ended before " + std::to_string(shot.seconds) +
                   " s");
        shotFailed = true;
    }
    return shotFailed ? 1 : 0;
}

}  // namespace sl
