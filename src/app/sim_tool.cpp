/*
 * Runs the balancing simulators for drag, street and career play from the command line. RunSimTool
 * picks the mode by the first word, and each mode passes ReadOptions a callback that fills its
 * options struct. The options are then validated, the simulation runs and its formatted report
 * goes to standard output. Bad arguments give exit code 2, while 1 means that a simulation ran but
 * did not complete as it should.
 */
#include "app/subcommand.h"
#include "platform/core/log.h"
#include "scenes/career_sim.h"
#include "scenes/drag_sim.h"
#include "scenes/street_sim.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace sl {
namespace {

const char* const kUsage =
    "usage: shiftlight sim drag --car N --enemy M [--enemy-pr P] --skill perfect|good|sloppy --runs K --seed S\n"
    "                           [--scene DragTrack|Runway|Tunnel] [--nitro-gear G]\n"
    "Races the drag strip K times headless with a scripted driver and prints the win rate and the\n"
    "spread of finishing times.\n"
    "       shiftlight sim street --track DayTrack|NightTrack --type Mission|TimeTrial|Delivery --car N\n"
    "                             [--enemy M] [--enemy-pr P] [--limit MS] [--health H] [--grip G]\n"
    "                             --runs K --seed S\n"
    "Races a street track K times headless with a scripted driver and prints each race.\n"
    "       shiftlight sim career --skill perfect|good|sloppy --seed S [--max-races N]\n"
    "Plays a new player's story career headless through the garage and the races and prints, per\n"
    "chapter, the races, the win rate, the wallet and the cars built; it stops at a soft-lock.\n";

// Accepts a decimal number within lo and hi and writes out only on success. A number too large for
// long long is clamped by strtoll to its maximum, which lies above each upper bound used here, so
// it is refused as out of range.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll would read empty text as 0 with nothing left over, so it has to be turned away
    // first.
    if (text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// For bad arguments only: it prints the whole usage after the reason. Trouble found after a
// simulation has run is reported separately with exit code 1.
int Fail(const std::string& why) {
    std::fprintf(stderr, "shiftlight sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Walks the "--flag value" pairs after the command word; --help prints the usage. `take` returns an
// exit code to stop with, or -1 to go on. The result is -1 when every pair was taken.
int ReadOptions(const std::vector<std::string>& args,
                const std::function<int(const std::string& flag, const std::string& value)>& take) {
    // Starts at 1 because args[0] is the mode word. For "drag --car 3 --enemy 5" the flags are at
    // 1 and 3: the ++i at the end skips the value and the loop's own step moves to the next flag.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= args.size()) return Fail(flag + " needs a value");
        // The value is handed over as it is, even if it begins with a dash. When a flag is
        // repeated, the callbacks simply assign again, so the last one wins.
        if (int rc = take(flag, args[i + 1]); rc >= 0) return rc;
        ++i;
    }
    return -1;
}

int RunStreetSim(const std::vector<std::string>& args) {
    StreetSimOptions o;
    bool haveCar = false;
    // The callback writes into o and haveCar by reference. They may be partly filled when it stops
    // with an error, which does no harm because the function returns at once.
    const int rc = ReadOptions(args, [&](const std::string& flag, const std::string& value) -> int {
        long long n = 0;
        if (flag == "--track") {
            o.track = value;
        } else if (flag == "--type") {
            o.type = value;
        } else if (flag == "--grip") {
            char* end = nullptr;
            o.grip = std::strtof(value.c_str(), &end);
            if (*end != '\0' || o.grip < 2 || o.grip > 20) return Fail("--grip wants a number from 2 to 20");
        } else if (flag == "--seed") {
            if (!ParseInt(value, 0, (1LL << 62), n)) return Fail("--seed wants a whole number, not \"" + value + "\"");
            o.seed = static_cast<uint64_t>(n);
        } else {
            // The remaining flags share one numeric range, so the value is parsed before the flag
            // is told apart. The upper bound of ten million fits an int, which makes the cast
            // below lossless.
            if (!ParseInt(value, 0, 10000000, n)) return Fail(flag + " wants a whole number, not \"" + value + "\"");
            const int v = static_cast<int>(n);
            if (flag == "--car")
                o.car = v, haveCar = true;
            else if (flag == "--enemy")
                o.enemy = v;
            else if (flag == "--enemy-pr")
                o.enemyPR = v;
            else if (flag == "--limit")
                o.timeLimitMs = v;
            else if (flag == "--health")
                o.health = v;
            else if (flag == "--runs")
                o.runs = v;
            else
                return Fail("unknown option \"" + flag + "\"");
        }
        return -1;
    });
    // Zero is a real result here, returned after --help, so the test is for rc >= 0 and not for a
    // nonzero code.
    if (rc >= 0) return rc;
    // ParseInt lets 0 through as a car number, so a separate flag, not the value of o.car, records
    // that --car was given.
    if (!haveCar) return Fail("--car is needed");
    if (std::string why = ValidateStreetSim(o); !why.empty()) return Fail(why);
    // Set just before the races so that routine log lines don't mix with the report on the
    // console.
    Log::SetConsoleLevel(LogLevel::Error);
    StreetSimResult result = RunStreetSim(o);
    std::fputs(FormatStreetSim(o, result).c_str(), stdout);
    // The report is already out by now, so unfinished runs can be looked up in it; the first one
    // found is enough to settle the exit code.
    for (const StreetSimRun& r : result.runs)
        if (!r.finished) {
            std::fprintf(stderr, "shiftlight sim: some runs never reached the finish line\n");
            return 1;
        }
    return 0;
}

// Works like the street mode, but has no required flag of its own: whatever else the options need
// is left to ValidateCareerSim.
int RunCareerSim(const std::vector<std::string>& args) {
    CareerSimOptions o;
    const int rc = ReadOptions(args, [&](const std::string& flag, const std::string& value) -> int {
        long long n = 0;
        if (flag == "--skill") {
            o.skill = value;
        } else if (flag == "--seed") {
            if (!ParseInt(value, 0, (1LL << 62), n)) return Fail("--seed wants a whole number, not \"" + value + "\"");
            o.seed = static_cast<uint64_t>(n);
        } else if (flag == "--max-races") {
            if (!ParseInt(value, 0, 100000, n)) return Fail("--max-races wants a whole number, not \"" + value + "\"");
            o.maxRaces = static_cast<int>(n);
        } else {
            return Fail("unknown option \"" + flag + "\"");
        }
        return -1;
    });
    if (rc >= 0) return rc;
    if (std::string why = ValidateCareerSim(o); !why.empty()) return Fail(why);
    Log::SetConsoleLevel(LogLevel::Error);
    CareerSimResult result = RunCareerSim(o);
    // Printed before the exit code is chosen, so a stuck career still shows how far it got.
    std::fputs(FormatCareerSim(o, result).c_str(), stdout);
    // A soft-lock is a finding; a player stuck on a screen is a fault of the game.
    return result.stuck ? 1 : 0;
}

// `shiftlight sim drag ...`, `shiftlight sim street ...` and `shiftlight sim career ...`: the
// balancing simulators.
int RunSimTool(const std::vector<std::string>& args) {
    // The tool name is already stripped by main, so args[0] is the mode word. Street and career
    // branch off here and drag is handled in the rest of this function.
    if (!args.empty() && args[0] == "street") return RunStreetSim(args);
    if (!args.empty() && args[0] == "career") return RunCareerSim(args);
    if (args.empty() || args[0] != "drag")
        return Fail(args.empty() ? "which race? \"drag\", \"street\" or \"career\""
                                 : "unknown race \"" + args[0] + "\"");
    DragSimOptions o;
    bool haveCar = false, haveEnemy = false;
    const int rc = ReadOptions(args, [&](const std::string& flag, const std::string& value) -> int {
        long long n = 0;
        // These five flags share one parse. The final else below stands for --nitro-gear, so a
        // flag added to this condition needs its own branch, or its value would land in nitroGear.
        if (flag == "--car" || flag == "--enemy" || flag == "--enemy-pr" || flag == "--runs" ||
            flag == "--nitro-gear") {
            if (!ParseInt(value, 0, 1000000, n)) return Fail(flag + " wants a whole number, not \"" + value + "\"");
            if (flag == "--car")
                o.car = static_cast<int>(n), haveCar = true;
            else if (flag == "--enemy")
                o.enemy = static_cast<int>(n), haveEnemy = true;
            else if (flag == "--enemy-pr")
                o.enemyPR = static_cast<int>(n);
            else if (flag == "--runs")
                o.runs = static_cast<int>(n);
            else
                o.nitroGear = static_cast<int>(n);
        } else if (flag == "--seed") {
            if (!ParseInt(value, 0, (1LL << 62), n)) return Fail("--seed wants a whole number, not \"" + value + "\"");
            o.seed = static_cast<uint64_t>(n);
        } else if (flag == "--skill") {
            o.skill = value;
        } else if (flag == "--scene") {
            o.scene = value;
        } else {
            return Fail("unknown option \"" + flag + "\"");
        }
        return -1;
    });
    if (rc >= 0) return rc;
    // As with the street mode, 0 is an accepted number, so the two booleans show whether the flags
    // were given.
    if (!haveCar || !haveEnemy) return Fail("--car and --enemy are needed");
    if (std::string why = ValidateDragSim(o); !why.empty()) return Fail(why);
    Log::SetConsoleLevel(LogLevel::Error);
    DragSimResult result = RunDragSim(o);
    std::fputs(FormatDragSim(o, result).c_str(), stdout);
    // A playerTime of 0 marks a run without a finish, and one such run makes the exit code 1 after
    // the full report.
    for (const DragSimRun& r : result.runs)
        if (r.playerTime == 0) {
            std::fprintf(stderr, "shiftlight sim: some runs never reached the finish line\n");
            return 1;
        }
    return 0;
}

SubcommandRegistrar reg("sim", "race a drag strip or a street track headless many times and print the odds", kUsage,
                        &RunSimTool);

}  // namespace
}  // namespace sl
