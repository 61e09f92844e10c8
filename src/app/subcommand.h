#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sl {

// A tool run as `shiftlight NAME ARGS...` instead of the game. Each tool registers itself from its own
// file in this folder: `static SubcommandRegistrar reg("profile", "inspect and edit the save", &RunProfileTool);`
using SubcommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Subcommand {
    std::string name;
    std::string summary;
    SubcommandFn run;
};

std::vector<Subcommand>& Subcommands();

struct SubcommandRegistrar {
    SubcommandRegistrar(std::string name, std::string summary, SubcommandFn run) {
        Subcommands().push_back({std::move(name), std::move(summary), std::move(run)});
    }
};

}  // namespace sl
