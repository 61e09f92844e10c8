#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sl {

// A tool run as `shiftlight NAME ARGS...` instead of the game. Each tool registers itself from its own
// file in this folder: `static SubcommandRegistrar reg("profile", "inspect and edit the save", kUsage,
// &RunProfileTool);` `usage` is the tool's whole usage text, every command word and flag, as `shiftlight --help` lists
// it.
using SubcommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Subcommand {
    std::string name;
    std::string summary;
    std::string usage;
    SubcommandFn run;
};

std::vector<Subcommand>& Subcommands();

struct SubcommandRegistrar {
    SubcommandRegistrar(std::string name, std::string summary, std::string usage, SubcommandFn run) {
        Subcommands().push_back({std::move(name), std::move(summary), std::move(usage), std::move(run)});
    }
};

}  // namespace sl
