#include "platform/prefs/database_backend.h"

#include "platform/core/log.h"

#include <algorithm>

namespace sl {

ProfileRows OpenProfileRows(const std::vector<SealedRow>& rows, const ProfileSeal& seal, uint64_t recorded) {
    ProfileRows out;
    for (const auto& row : rows) {
        uint64_t counter = 0;
        auto entry = seal.Open(row.id, row.box, &counter);
        if (!entry) {
            ++out.unverified;
            continue;
        }
        out.newest = std::max(out.newest, counter);
        if (counter < recorded)
            ++out.rolledBack;
        else
            out.current.push_back(std::move(*entry));
    }
    return out;
}

bool DatabaseBackend::Reopen(std::string& error) {
    if (!db_->readOnly()) return true;
    std::unique_ptr<PrefsDatabase> writable;
    if (PrefsDatabase::Open(db_->path(), db_->layout(), writable, error) != PrefsDatabase::OpenResult::Ok) return false;
    db_ = std::move(writable);
    Log::Info(db_->path() + " is open for writing again");
    return true;
}

SealedBackend::SealedBackend(std::unique_ptr<PrefsDatabase> db, ProfileSeal seal, std::string recordPath,
                             bool hasRecord, uint64_t counter, uint64_t recorded)
    : DatabaseBackend(std::move(db)),
      seal_(std::move(seal)),
      recordPath_(std::move(recordPath)),
      hasRecord_(hasRecord),
      counter_(counter),
      recorded_(recorded) {}

std::vector<SealedRow> SealedBackend::Rows(const std::vector<PrefEntry>& entries, uint64_t counter) const {
    std::vector<SealedRow> rows;
    rows.reserve(entries.size());
    for (const auto& e : entries) {
        std::string id = seal_.KeyId(e.key);
        std::string box = seal_.Seal(id, e.key, e.value, counter);
        rows.push_back({std::move(id), std::move(box)});
    }
    return rows;
}

bool SealedBackend::Write(const std::vector<PrefEntry>& entries, std::string& error) {
    return Ready(error) && db_->WriteSealed(Rows(entries, ++counter_), false, error);
}

bool SealedBackend::ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) {
    return Ready(error) && db_->WriteSealed(Rows(entries, ++counter_), true, error);
}

// Order matters for a kill at any moment: the rows carry the new counter durably (the transaction is
// synced) before the record names it, so the record is never ahead of the file and a crash can only leave
// the record one step behind, which flags nothing.
bool SealedBackend::RecordProgress(const std::vector<PrefEntry>& all, std::string& error) {
    if (!Ready(error)) return false;
    const uint64_t stamp = ++counter_;
    if (!db_->WriteSealed(Rows(all, stamp), false, error) || !seal_.SaveRecord(recordPath_, stamp, error)) return false;
    recorded_ = stamp;
    hasRecord_ = true;
    return true;
}

bool SealedBackend::UpgradeFormat(std::string& error) {
    if (db_->format() >= PrefsDatabase::CurrentFormat()) return true;
    if (db_->readOnly()) {
        error = "the save is open for reading only";
        return false;
    }
    // A save of the current format always has its record, so the record comes first.
    if (!hasRecord_ && !seal_.SaveRecord(recordPath_, recorded_, error)) return false;
    hasRecord_ = true;
    std::vector<SealedRow> rows;
    if (!db_->ReadSealed(rows, error)) return false;
    // Rows that do not open, or are older than the record, stay as they are: they keep reading as absent.
    const ProfileRows found = OpenProfileRows(rows, seal_, recorded_);
    const int from = db_->format();
    if (!db_->UpgradeFormat(Rows(found.current, ++counter_), error)) return false;
    Log::Info(db_->path() + ": save format " + std::to_string(from) + " upgraded to " +
              std::to_string(PrefsDatabase::CurrentFormat()) + ", " + std::to_string(found.current.size()) +
              " entries kept");
    return true;
}

bool PlainBackend::Write(const std::vector<PrefEntry>& entries, std::string& error) {
    return Ready(error) && db_->WritePlain(entries, false, error);
}

bool PlainBackend::ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) {
    return Ready(error) && db_->WritePlain(entries, true, error);
}

bool PlainBackend::UpgradeFormat(std::string& error) {
    if (db_->format() >= PrefsDatabase::CurrentFormat()) return true;
    return db_->UpgradeFormat({}, error);
}

}  // namespace sl
