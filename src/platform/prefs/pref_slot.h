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
    // Gives the journal's room back to the disk, where there is one.
    virtual void Checkpoint() {}
    // False while commits cannot go through yet (a save opened for reading only).
    virtual bool Writable() const { return true; }
    // Marks `all` (the store's whole content, nothing pending) as the progress reached at a pause or quit,
    // where the store keeps such a mark.
    virtual bool RecordProgress(const std::vector<PrefEntry>& all, std::string& error) {
        (void)all;
        (void)error;
        return true;
    }
};

class PrefWriter;

// One store as the process holds it: the cache every call answers from, and the writer that commits to
// its back end (none while the store lives in memory).
struct PrefSlot {
    explicit PrefSlot(std::string name);
    ~PrefSlot();
    PrefCache cache;
    std::unique_ptr<PrefWriter> writer;
    void Attach(std::unique_ptr<PrefBackend> backend);
};

PrefSlot& ProfileSlot();
PrefSlot& PlainSlot();

// Hands the slot's pending entries to its writer. With `wait`, returns once they are on disk (or the
// disk refused them again); without, at once. A refused write keeps its entries in memory and is
// retried, so a full disk loses nothing while the game runs. True when nothing is left unwritten
// (without `wait`: when the last commit did not fail).
bool CommitSlot(PrefSlot& slot, bool wait = true);
// True while the slot's last commit failed.
bool SlotFailing(const PrefSlot& slot);
// Commits and drops the back end: the slot goes on in memory, empty.
void ResetSlotToMemory(PrefSlot& slot);

}  // namespace sl
