/*
 * Chooses between the command line tools and the game. The first argument is matched against the
 * registered tools, and a match gets the remaining arguments and supplies the exit code. Otherwise
 * help and version requests are answered, the options are parsed and RunGame takes over.
 */
#include "app/game_main.h"
#include "app/subcommand.h"
#include "platform/app/application.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace sl {
std::vector<Subcommand>& Subcommands() {
    // Built on the first call, because registrars in other source files push to it during static
    // initialization, whose order across files the language leaves open.
    static std::vector<Subcommand> list;
    return list;
}
}  // namespace sl

// The game's options, then every tool with each of its commands and flags, in name order.
static std::string Usage() {
    std::string u = sl::AppUsage();
    // Pointers are sorted instead of the entries, so the registry keeps its order.
    std::vector<const sl::Subcommand*> tools;
    for (const auto& s : sl::Subcommands()) tools.push_back(&s);
    std::sort(tools.begin(), tools.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    if (!tools.empty()) {
        u += "\ntools:\n";
        for (const auto* s : tools) u += "  shiftlight " + s->name + " ...   " + s->summary + "\n";
    }
    for (const auto* s : tools) u += "\n" + s->usage;
    return u;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        // Comes before the --help scan, so "shiftlight icon --help" reaches the tool's own help.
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
