#pragma once

#include "platform/prefs/pref_cache.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

// One row of the obscured store: the keyed hash of the key name and the sealed value.
struct SealedRow {
    std::string id;   // bytes
    std::string box;  // bytes
};

// The one place that speaks SQL. Every statement is fixed text prepared once; keys and values only ever
// reach SQLite as bound parameters. A database holds one store, in one of two layouts: sealed rows
// (the profile) or readable typed rows (the plain store).
class PrefsDatabase {
public:
    enum class Layout { Sealed, Plain };
    enum class OpenResult { Ok, Broken, Failed, TooNew };

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file: WAL journal, synchronous=FULL, schema checked, integrity_check run.
    // Broken: the file exists but is no store of this layout, or is damaged (move it aside and start
    // again). Failed: the file cannot be opened or created at all (permissions, disk). TooNew: a save
    // of a later format, written by a newer build (leave it alone).
    static OpenResult Open(const std::string& path, Layout layout, std::unique_ptr<PrefsDatabase>& out,
                           std::string& error);
    // Opens an existing file for reading only, touching nothing on the disk (no journal, no lock files):
    // the save can still be read when the disk is too full to open it for writing.
    static OpenResult OpenForReading(const std::string& path, Layout layout, std::unique_ptr<PrefsDatabase>& out,
                                     std::string& error);
    bool readOnly() const { return readOnly_; }
    // The save format the file was written in; older formats are read and upgraded by UpgradeFormat.
    int format() const { return format_; }
    static int CurrentFormat();

    Layout layout() const { return layout_; }
    const std::string& path() const { return path_; }

    bool ReadSealed(std::vector<SealedRow>& out, std::string& error);
    // Rows whose type or value does not fit are skipped and named in `skipped`.
    bool ReadPlain(std::vector<PrefEntry>& out, std::vector<std::string>& skipped, std::string& error);

    // Inserts or replaces every row in one transaction; with `replaceAll` the table is emptied first.
    bool WriteSealed(const std::vector<SealedRow>& rows, bool replaceAll, std::string& error);
    bool WritePlain(const std::vector<PrefEntry>& entries, bool replaceAll, std::string& error);

    // Brings a file of an older format to the current one in one transaction: the given sealed rows (the
    // profile's rows in their new form; none for the plain store) are written and the format number is
    // raised.
    bool UpgradeFormat(const std::vector<SealedRow>& rows, std::string& error);

    // Folds the journal into the file and truncates it. False when the journal is in use or the disk
    // refuses.
    bool Checkpoint();

    // "ok" or SQLite's first complaint.
    std::string IntegrityCheck();

private:
    PrefsDatabase(sqlite3* db, std::string path, Layout layout);
    bool Exec(const char* sql, std::string& error);
    bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error);
    bool Step(sqlite3_stmt* stmt, std::string& error);
    bool UpsertSealed(const std::vector<SealedRow>& rows, std::string& error);  // inside a transaction
    template <class Fn>
    bool InTransaction(bool replaceAll, Fn&& body, std::string& error);
    std::string LastError() const;

    sqlite3* db_ = nullptr;
    std::string path_;
    Layout layout_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    bool readOnly_ = false;
    int format_ = 0;  // read on open; a new file is made in the current format
};

}  // namespace sl
