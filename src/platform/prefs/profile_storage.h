#pragma once

#include "platform/prefs/pref_cache.h"

#include <string>
#include <vector>

namespace sl {

// The profile folder: where both stores live on disk, and who may use it.
//
//   profile.db      the obscured store (SQLite)
//   profile.secret  the install's secret (readable by the user only)
//   profile.counter the commit counter reached at the last pause or quit (an older profile.db is refused)
//   plain.db        the plain store (SQLite)
//   shiftlight.lock held while a game or a tool has the folder open
//
// A damaged or unreadable database, or an older copy of profile.db put back over the save, is moved aside
// as "<name>.broken-<UTC time>" (kept for support) and the store starts again empty; the log says what
// happened and where the old file went.
class ProfileStorage {
public:
    enum class Status { Ok, Busy, Failed };

    // The folder the game uses when none is given: $XDG_DATA_HOME/shiftlight, else
    // ~/.local/share/shiftlight. Empty when neither can be worked out.
    static std::string DefaultFolder();

    // Creates the folder if needed, takes its lock, and opens both stores, loading every entry into
    // memory. Busy: another game or tool holds the folder. On failure both stores stay in memory and
    // `error` says why, naming the folder.
    static Status Open(const std::string& folder, std::string& error);
    // Opens an existing save for reading only, creating nothing and writing nothing (a folder on a
    // read-only disk, or one the user may read but not change): for the tools that only read. Busy when
    // a game holds the folder.
    static Status OpenForReading(const std::string& folder, std::string& error);
    // Commits what is pending, closes both files and releases the lock; the stores go on, empty, in memory.
    static void Close();
    static bool IsOpen();
    static const std::string& Folder();

    // Writes the writes of this frame to disk, each store in one transaction. True when nothing is left
    // pending (a failing disk keeps the writes in memory, logs once and is retried on the next call).
    static bool CommitAll();
    // CommitAll after folding the journals into their files, so the last commit before the game goes
    // away finds room on a nearly full disk (pause and quit); then every profile row is stamped with a
    // new commit counter and the counter is recorded in profile.counter.
    static bool CommitForPause();
    // Hands this frame's writes to the background writers and returns at once (the end of each frame).
    static void CommitInBackground();
    // True while the disk refuses the saves (the game tells the player).
    static bool SavingFailing();

    // Both stores' entries, sorted by key.
    static std::vector<PrefEntry> ProfileEntries();
    static std::vector<PrefEntry> PlainEntries();
    // Replaces the whole content of both stores (a restored backup). Each store changes in one
    // transaction; the caller has checked every entry beforehand. The plain store is written first:
    // should the profile's write then fail, both are put back.
    static bool ReplaceAll(const std::vector<PrefEntry>& profile, const std::vector<PrefEntry>& plain,
                           std::string& error);
};

// The current UTC time as it appears in the names of kept files: "20261223T031500Z".
std::string UtcFileStamp();

}  // namespace sl
