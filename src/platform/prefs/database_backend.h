#pragma once

#include "platform/prefs/pref_slot.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/profile_seal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// A profile's rows once opened and held against the recorded commit counter. Every row of the live save
// carries a counter at least as high as the record: each pause and quit stamps every row with a new
// counter before recording it. A row below the record comes from an older copy of the file.
struct ProfileRows {
    std::vector<PrefEntry> current;  // rows that open and are not older than the record
    size_t unverified = 0;           // rows that do not open (edited or damaged)
    size_t rolledBack = 0;           // rows that open but were written before the recorded counter
    uint64_t newest = 0;             // the highest counter of a row that opens
    // Every row that opens is older than the record: the whole file is an older copy.
    bool WholeFileRolledBack() const { return current.empty() && rolledBack > 0; }
};
ProfileRows OpenProfileRows(const std::vector<SealedRow>& rows, const ProfileSeal& seal, uint64_t recorded);

// A store's database file as a commit target. A file opened for reading only (a disk too full to open it
// for writing) is opened again for writing at the next commit that finds room, and a file of an older
// save format is brought to the current one before anything is written to it.
class DatabaseBackend : public PrefBackend {
public:
    explicit DatabaseBackend(std::unique_ptr<PrefsDatabase> db) : db_(std::move(db)) {}
    std::string Describe() const override { return db_->path(); }
    void Checkpoint() override { db_->Checkpoint(); }
    bool Writable() const override { return !db_->readOnly(); }

protected:
    bool Reopen(std::string& error);
    std::unique_ptr<PrefsDatabase> db_;
};

// The profile: rows sealed with the install's secret, each stamped with the number of the commit that
// wrote it.
class SealedBackend final : public DatabaseBackend {
public:
    // `counter`: the last commit number used; `recorded`: the one the record file holds (`hasRecord`).
    SealedBackend(std::unique_ptr<PrefsDatabase> db, ProfileSeal seal, std::string recordPath, bool hasRecord,
                  uint64_t counter, uint64_t recorded);
    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override;
    bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) override;
    bool RecordProgress(const std::vector<PrefEntry>& all, std::string& error) override;
    // Rewrites a save of the first format in the current one, every value kept; nothing when it is current.
    bool UpgradeFormat(std::string& error);

private:
    bool Ready(std::string& error) { return Reopen(error) && UpgradeFormat(error); }
    std::vector<SealedRow> Rows(const std::vector<PrefEntry>& entries, uint64_t counter) const;

    ProfileSeal seal_;
    std::string recordPath_;
    bool hasRecord_;
    uint64_t counter_, recorded_;
};

// The plain store: readable typed rows.
class PlainBackend final : public DatabaseBackend {
public:
    using DatabaseBackend::DatabaseBackend;
    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override;
    bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) override;
    bool UpgradeFormat(std::string& error);

private:
    bool Ready(std::string& error) { return Reopen(error) && UpgradeFormat(error); }
};

}  // namespace sl
