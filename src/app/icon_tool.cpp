/*
 * Draws the game's icon at a chosen size and saves it as a PNG. RunIconTool checks the arguments,
 * draws and writes in one pass, and the registrar at the end adds it to the tool list before main
 * runs. The exit code is 1 for a failed write and 2 for bad arguments.
 */
#include "app/game_icon.h"
#include "app/subcommand.h"
#include "platform/render/png_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sl {
namespace {

constexpr const char* kUsage =
    "usage: shiftlight icon FILE [--size N]\n"
    "  writes the game's icon to FILE as a PNG of N x N pixels (16 to 1024, default 256)\n";

int RunIconTool(const std::vector<std::string>& args) {
    std::string path;
    long size = 256;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A --size in last place has no value, so it fails this test and is reported below as an
        // unknown argument.
        if (args[i] == "--size" && i + 1 < args.size()) {
            char* end = nullptr;
            size = std::strtol(args[++i].c_str(), &end, 10);
            // An empty value parses as 0, which the lower bound refuses.
            if (*end != '\0' || size < 16 || size > 1024) {
                std::fprintf(stderr, "shiftlight icon: --size: \"%s\" is not 16 to 1024\n%s", args[i].c_str(), kUsage);
                return 2;
            }
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            std::fprintf(stderr, "shiftlight icon: unknown argument \"%s\"\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    if (!WritePng(path, *DrawGameIcon(static_cast<int>(size)), error)) {
        std::fprintf(stderr, "shiftlight icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

SubcommandRegistrar reg("icon", "draw the game's icon as a PNG", kUsage, &RunIconTool);

}  // namespace
}  // namespace sl
