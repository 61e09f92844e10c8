#pragma once

#include "platform/prefs/pref_cache.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

// Where one store's commits go: a database file, or nowhere while the store lives in memory.
class PrefBackend {
public:
    virtual ~PrefBackend() = default;
    // Writes the entries in one transaction; on failure nothing of them is stored.
    virtual bool Write(const std::vector<PrefEntry>& entries, std::string& error) = 0;
    // Replaces every entry of the store with `entries`, in one transaction.
    virtual bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) = 0;
    virtual std::string Describe() const = 0;  // for log lines: the file
};

// One store as the process holds it: the cache every call answers from, and its back end.
struct PrefSlot {
    explicit PrefSlot(std::string name) : cache(std::move(name)) {}
    PrefCache cache;
    std::unique_ptr<PrefBackend> backend;
    bool commitFailing = false;  // the last commit failed; logged once until one succeeds
};

PrefSlot& ProfileSlot();
PrefSlot& PlainSlot();

// Writes the slot's pending entries to its back end. Keeps them pending when the write fails, so a
// full disk loses nothing while the game runs and the next frame tries again. True when nothing is
// left pending.
bool CommitSlot(PrefSlot& slot);
// Commits and drops the back end: the slot goes on in memory, empty.
void ResetSlotToMemory(PrefSlot& slot);

}  // namespace sl
