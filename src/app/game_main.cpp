#include "app/game_main.h"

#include "app/game_icon.h"
#include "core/car_roster.h"
#include "core/game_settings.h"
#include "core/race_setup.h"
#include "platform/ads/house_ads.h"
#include "platform/anim/animation_system.h"
#include "platform/app/script_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/net/web_client.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/prefs_system.h"
#include "platform/prefs/profile_storage.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/ui_system.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace sl {
namespace {
constexpr const char* kStartScene = "Splash";
}

int RunGame(AppOptions options) {
    if (!options.startScene.empty() && !SceneRegistry::Has(options.startScene)) {
        std::string known;
        for (const auto& n : SceneRegistry::Names()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "shiftlight: --scene: there is no scene \"%s\" (scenes: %s)\n", options.startScene.c_str(),
                     known.c_str());
        return 2;
    }
    if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "shiftlight: cannot write the log file %s\n", options.logFile.c_str());
        return 2;
    }
    Random::Seed(options.seedSet ? options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Application::SetOptions(options);
    Log::Info("content folder " + ContentDir());
    // Every race and the garage need at least one car; the table's own errors are in the log above.
    if (CarRoster::Game().Count() == 0) {
        std::fprintf(stderr, "shiftlight: content/cars.json holds no car the game can use (see the errors above)\n");
        return 1;
    }
    // The save: opened before anything can read it, committed every frame, closed (committed) on quit.
    const std::string profileDir = options.profileDir.empty() ? ProfileStorage::DefaultFolder() : options.profileDir;
    std::string profileError;
    if (ProfileStorage::Open(profileDir, profileError) != ProfileStorage::Status::Ok) {
        std::fprintf(stderr, "shiftlight: %s\n", profileError.c_str());
        return 1;
    }
    struct CloseProfile {
        ~CloseProfile() { ProfileStorage::Close(); }
    } closeProfile;

    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        std::string error;
        WindowOptions windowOptions;
        windowOptions.host = &Application::Host();
        windowOptions.icon = DrawGameIcon(48);
        window = SdlWindow::Open(windowOptions, error);
        if (!window) {
            std::fprintf(stderr,
                         "shiftlight: %s\n(run with --headless, or SDL_VIDEODRIVER=offscreen without a display)\n",
                         error.c_str());
            return 1;
        }
        Application::SetBackend(window.get());
    }
    RegisterRaceSetupForScripts();

    // The engine owns its systems and destroys them after the scene's objects, newest first; the
    // window, declared before it, outlives them all.
    Engine engine;
    // Back ends, in the order their frame hooks run.
    engine.Add<InputSystem>();
    engine.Add<UiSystem>();  // routes touches after the input system, fills the overlay before the renderer draws it
    // Physics before the renderer: in a window, cars are drawn between their physics steps.
    engine.Add<PhysicsSystem>().SetInterpolation(window != nullptr);
    engine.Add<Renderer>(window ? &window->Backend() : nullptr);  // the null back end headless
    engine.Add<AnimationSystem>();
    // Sound through the audio device in a window, silently headless (or when there is no device).
    AudioSystem& audio = engine.Add<AudioSystem>();
    // The device is opened on its own thread, so the first frames do not wait for it.
    if (!options.headless)
        audio.OpenBackendInBackground(
            [](std::string& error) -> std::unique_ptr<AudioBackend> { return SdlMixerBackend::Open(error); });
    // Headless nothing is heard: clips are made on first use. In a window they are made behind the
    // first frames.
    if (!options.headless) AudioClips::SynthesizeInBackground();
    // The built-in house-ads network; its fill draws have their own generator.
    AdSdk::SetCurrent(&engine.Add<HouseAds>(GameSettings::Get().HouseAds, Random::CurrentSeed() ^ 0xad5eedULL));
    engine.Add<PrefsSystem>();
    // Web pages fetched on a worker thread (the connectivity probe); answers arrive at a frame's start.
    engine.Add<WebClient>();

    std::string scene = options.startScene.empty() ? kStartScene : options.startScene;
    if (SceneRegistry::Has(scene))
        engine.LoadSceneNow(scene);
    else
        Log::Warning("no scene \"" + scene + "\" in this build");
    if (!options.scriptFile.empty()) {
        // A script's first command runs after the start scene's first frame.
        if (!StepFrame(engine, options.frameDt)) return 0;
        ScriptRunner script(engine, options.frameDt);
        return script.RunFile(options.scriptFile);
    }
    return RunMainLoop(engine, options);
}

}  // namespace sl
