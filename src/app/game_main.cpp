#include "app/game_main.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "core/race_setup.h"
#include "platform/app/script_runner.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/renderer.h"

namespace sl {
namespace {
constexpr const char* kStartScene = "Splash";
}

int RunGame(AppOptions options) {
    if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "shiftlight: cannot write the log file %s\n", options.logFile.c_str());
        return 2;
    }
    Random::Seed(options.seedSet ? options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    options.headless = true;  // no window back end yet
    Application::SetOptions(options);
    RegisterRaceSetupForScripts();

    Engine engine;
    // Back ends, in the order their frame hooks run.
    InputSystem input;
    engine.AddSystem(&input);
    Renderer renderer;  // the null back end until a window opens
    engine.AddSystem(&renderer);
    PhysicsSystem physics;
    engine.AddSystem(&physics);

    std::puts("shiftlight: running headless (no window back end in this build)");
    std::string scene = options.startScene.empty() ? kStartScene : options.startScene;
    if (SceneRegistry::Has(scene)) engine.LoadSceneNow(scene);
    else Log::Warning("no scene \"" + scene + "\" in this build");
    if (!options.scriptFile.empty()) {
        // A script's first command runs after the start scene's first frame.
        if (!StepFrame(engine, options.frameDt)) return 0;
        ScriptRunner script(engine, options.frameDt);
        return script.RunFile(options.scriptFile);
    }
    RunMainLoop(engine, options);
    return 0;
}

}  // namespace sl
