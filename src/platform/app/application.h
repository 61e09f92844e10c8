#pragma once

#include "platform/core/engine.h"
#include "platform/render/presentation_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

enum class PlatformKind { Desktop, Android };

// A frame time keeps the clock moving only between these: a smaller one rounds away against the game's
// clock, a larger one is past the engine's cap on a frame.
inline constexpr float kMinFrameTime = 1e-4f;
inline constexpr float kMaxFrameTime = 1.0f;
inline bool ValidFrameTime(double dt) { return dt >= kMinFrameTime && dt <= kMaxFrameTime; }
inline const char* FrameTimeRule() { return "the frame time must be from 0.0001 to 1 second"; }

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool window = false;  // with --script: drive the window instead of running headless
    bool seedSet = false;
    uint64_t seed = 0;
    float frameDt = 1.0f / 60.0f;  // headless frame time
    float runSeconds = -1.0f;      // headless without a script: stop after this much game time
    std::string profileDir;
    std::string scriptFile;
    std::string logFile;
    std::string startScene;  // empty: the game's start scene
    PlatformKind platform = PlatformKind::Desktop;
    struct Screenshot {
        float seconds = 0;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    std::vector<std::string> extra;  // arguments left for subsystems
};

// Application services of the platform, as the game sees them.
class Application {
public:
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind platform);
    static bool IsAndroid() { return Platform() == PlatformKind::Android; }

    // Opens an http or https address in the user's browser, without a shell. Anything else is refused
    // with a log line. Returns whether a browser was started.
    static bool OpenURL(const std::string& url);
    // Hook for tests and headless runs: receives the URL instead of a browser.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();

    // Keeps the screen on (or lets it sleep) where the platform supports it.
    static void SetScreenSleepTimeout(bool neverSleep);
    static bool ScreenNeverSleeps();

    static const AppOptions& Options();
    static void SetOptions(const AppOptions& options);

    static PresentationBackend* Backend();
    static void SetBackend(PresentationBackend* backend);
    // What a window opened by the game reports to: the screen-sleep switch, quitting when it is
    // closed, and letting go of it as the back end when it is destroyed.
    static WindowHost& Host();
};

// Parses the command line into options; on a bad argument returns false with a message in `error`.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string AppUsage();

// One frame of the main loop: the back end's events, the engine's frame of `dt` seconds, then
// `afterFrame` (if any) and presenting. False when the window was closed (no frame is run then).
bool StepFrame(Engine& engine, float dt, const std::function<void()>& afterFrame = {});

// Runs frames until quit: a fixed frame time when headless, real time otherwise. With --screenshot
// the run ends once the last one is taken. `stopWhen` is checked after every frame. Returns the exit
// code: 0, or 1 when a screenshot could not be written.
int RunMainLoop(Engine& engine, const AppOptions& options, const std::function<bool()>& stopWhen = {});

}  // namespace sl
