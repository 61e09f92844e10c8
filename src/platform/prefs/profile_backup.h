#pragma once

#include "platform/prefs/pref_cache.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

// A save as a readable file: both stores, every entry with its type. What `shiftlight profile export`
// writes and `import` reads, so that a player can back up or move a save and support can read one.
//
//   { "format": "shiftlight-profile", "version": 1,
//     "profile": { "Money": { "type": "int", "value": 15000 }, ... },
//     "plain":   { "PhysicsType": { "type": "string", "value": "Racing" } } }
struct ProfileBackup {
    std::vector<PrefEntry> profile;
    std::vector<PrefEntry> plain;
};

std::string BackupToJson(const ProfileBackup& backup);

// Game rules an entry must also meet (the type of a known key, the keys the plain store may hold).
// Returns an empty string when the entry is fine, else why not.
using BackupEntryCheck = std::function<std::string(bool plainStore, const PrefEntry& entry)>;

// Reads a backup and checks all of it. On any problem returns false, with every problem found in
// `errors` ("backup.json: profile.Money: expected an int value, got \"lots\""), and leaves `out` empty.
bool BackupFromJson(std::string_view text, const std::string& source, const BackupEntryCheck& check, ProfileBackup& out,
                    std::vector<std::string>& errors);

}  // namespace sl
