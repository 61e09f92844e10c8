#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

#include <chrono>

namespace {
constexpr const char* kStartScene = "Splash";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sl::AppOptions options;
    std::string error;
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(sl::AppUsage().c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("shiftlight 0.1.0");
            return 0;
        }
    }
    if (!sl::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "shiftlight: %s\n%s", error.c_str(), sl::AppUsage().c_str());
        return 2;
    }
    if (!options.extra.empty()) {
        std::fprintf(stderr, "shiftlight: unknown argument \"%s\"\n%s", options.extra[0].c_str(), sl::AppUsage().c_str());
        return 2;
    }
    if (!options.logFile.empty() && !sl::Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "shiftlight: cannot write the log file %s\n", options.logFile.c_str());
        return 2;
    }
    sl::Random::Seed(options.seedSet ? options.seed
                                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    options.headless = true;  // no window back end yet
    sl::Application::SetOptions(options);
    sl::Engine engine;
    std::puts("shiftlight: running headless (no window back end in this build)");
    std::string scene = options.startScene.empty() ? kStartScene : options.startScene;
    if (sl::SceneRegistry::Has(scene)) engine.LoadSceneNow(scene);
    else sl::Log::Warning("no scene \"" + scene + "\" in this build");
    sl::RunMainLoop(engine, options);
    return 0;
}
