#include "app/game_main.h"
#include "app/subcommand.h"
#include "platform/app/application.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sl {
std::vector<Subcommand>& Subcommands() {
    static std::vector<Subcommand> list;
    return list;
}
}  // namespace sl

static std::string Usage() {
    std::string u = sl::AppUsage();
    if (!sl::Subcommands().empty()) {
        u += "\ntools:\n";
        for (const auto& s : sl::Subcommands()) u += "  shiftlight " + s.name + " ...   " + s.summary + "\n";
    }
    return u;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        for (const auto& s : sl::Subcommands())
            if (s.name == args[0]) return s.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("shiftlight 0.1.0");
            return 0;
        }
    }
    sl::AppOptions options;
    std::string error;
    if (!sl::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "shiftlight: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (!options.extra.empty()) {
        std::fprintf(stderr, "shiftlight: unknown argument \"%s\"\n%s", options.extra[0].c_str(), Usage().c_str());
        return 2;
    }
    return sl::RunGame(options);
}
