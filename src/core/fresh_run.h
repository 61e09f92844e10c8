#pragma once

#include <cstdint>
#include <string>

namespace sl {

// What a run of the game starts from, for the programs that run many of them in one process (the
// balancing simulator, the tests).
struct FreshRunOptions {
    uint64_t seed = 1;
    // Where the profile lives: empty keeps it in memory; a folder opens real stores there (it must not
    // be in use).
    std::string profileFolder;
};

// Starts a run from nothing: an empty profile and plain prefs, the race setup record at its launch
// values, the game's generator seeded, the log's in-memory lines cleared, and a headless desktop
// platform that opens no browser and has no quit pending. False with the reason when the profile
// folder cannot be opened (the stores then stay in memory).
bool StartFreshRun(const FreshRunOptions& options, std::string& error);

// Ends it: closes the profile folder if one was opened (committing it) and resets the record again,
// so nothing carries into whatever runs next in the process.
void EndFreshRun();

}  // namespace sl
