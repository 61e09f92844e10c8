#pragma once

#include "platform/prefs/pref_cache.h"

#include <string>
#include <vector>

namespace sl::savebackup {

// Backing up and restoring the whole save as a readable file: what `shiftlight profile export/import`
// and the garage's settings both use. The save must be open (ProfileStorage::Open).

// The game's own rules for an entry of a backup: the type of every fixed key, the three keys of the plain
// store. Empty when the entry is fine, else why not.
std::string CheckEntry(bool plain, const PrefEntry& entry);

// Reads a file of at most 32 MB ("-": standard input).
bool ReadText(const std::string& path, std::string& out, std::string& error);
// Writes a file readable by the user only, beside it first and renamed over it ("-": standard output).
bool WriteText(const std::string& path, const std::string& text, std::string& error);

// Both stores as a backup file at `path`.
bool Export(const std::string& path, std::string& error);

struct ImportResult {
    std::string kept;  // where the save it replaced was kept ("" when the save was empty)
    size_t profileKeys = 0;
    size_t plainKeys = 0;
};
// Checks the whole file, keeps the current save beside it as "before-import-<UTC time>.json", then
// replaces both stores in one step. On any problem nothing changes and `errors` says why, its last line
// what became of the save.
bool Import(const std::string& path, ImportResult& result, std::vector<std::string>& errors);

// ---- The backups the game makes itself, in the "backups" folder beside the save ----
std::string BackupFolder();
// Exports to backups/save-<UTC time>.json, creating the folder; the file written in `path`.
bool ExportToBackupFolder(std::string& path, std::string& error);

struct SaveSummary {
    int money = 0;
    int gold = 0;
    int cars = 0;  // cars built (unlocked)
};
SaveSummary Summarize(const std::vector<PrefEntry>& profile);
SaveSummary CurrentSummary();

struct BackupFile {
    std::string path;
    std::string name;        // the file name, shown to the player
    bool automatic = false;  // kept by an import, not exported by the player
    SaveSummary summary;
};
// The newest `limit` readable backups, newest first: the exported ones and those kept by imports.
std::vector<BackupFile> ListBackups(size_t limit);

}  // namespace sl::savebackup
