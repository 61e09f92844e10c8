/*
 * Keeps a store's rows in a SQLite file in one of two layouts: sealed id and box blobs, or plain
 * key, type and value. Open creates a missing file, checks application id, format and integrity,
 * switches to a write-ahead journal and prepares the statements; OpenForReading prepares just the
 * select. Writes go through InTransaction, which tries a second time after a successful
 * checkpoint. The prepared statements are reused, so each run has to end in a reset. Connections
 * are opened without SQLite's own mutex, so one object must not be used by two threads at once.
 */
#include "platform/prefs/prefs_database.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl {
namespace {

// Marks our files so that some other SQLite database in the folder is never taken for a save.
constexpr int kSealedAppId = 0x534c5046;  // "SLPF"
constexpr int kPlainAppId = 0x534c5050;   // "SLPP"
// Format 2 seals each profile row's commit counter; format 1 saves are still read and are upgraded in
// place on their first write.
constexpr int kSchemaVersion = 2;
// Open reports a version below this as Broken and one above kSchemaVersion as TooNew, so raising
// it shuts out files that still open today.
constexpr int kOldestSchemaVersion = 1;
// Counted in journal pages: a commit that leaves the journal at 16 pages or more triggers a
// checkpoint. With SQLite's default page of 4096 bytes that is 64 KiB, the same size as the limit
// below.
constexpr int kCheckpointPages = 16;
constexpr int kJournalLimitBytes = 64 * 1024;

constexpr const char* kCreateSealed =
    "CREATE TABLE IF NOT EXISTS sealed (id BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID";
// The value column has no declared type, so SQLite keeps a number or text as it was bound, without
// converting it. ReadPlain depends on this when it compares the stored kind with the type word.
constexpr const char* kCreatePlain =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

// The SQL for one layout. The parameter numbers have to match the bind indexes in UpsertSealed and
// WritePlain, and the order of the selected columns has to match the column indexes in ReadSealed
// and ReadPlain.
struct Statements {
    const char* upsert;
    const char* clear;
    const char* selectAll;
};
constexpr Statements kSealedSql{"INSERT OR REPLACE INTO sealed (id, box) VALUES (?1, ?2)", "DELETE FROM sealed",
                                "SELECT id, box FROM sealed"};
constexpr Statements kPlainSql{"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                               "DELETE FROM prefs", "SELECT key, type, value FROM prefs"};

// Gives the first column of the first row. A failed prepare or a query without a row sets ok to
// false and returns 0, so a caller must look at ok before it believes a zero. Finalizing a null
// statement does nothing, which lets the failure path share the same exit.
int QueryInt(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* st = nullptr;
    int value = 0;
    ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

std::string QueryText(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* st = nullptr;
    std::string value;
    ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) value = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return value;
}

std::string ColumnBytes(sqlite3_stmt* st, int col) {
    // The pointer is fetched before the length, so the length describes that same form of the
    // value. SQLite owns the bytes only until the next step or reset, hence the copy. An empty
    // blob comes back as a null pointer and becomes an empty string.
    const void* p = sqlite3_column_blob(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace

PrefsDatabase::PrefsDatabase(sqlite3* db, std::string path, Layout layout)
    : db_(db), path_(std::move(path)), layout_(layout) {}

PrefsDatabase::~PrefsDatabase() {
    // The statements go before the connection: sqlite3_close_v2 would otherwise keep the
    // connection open until the last of them was finalized.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(clear_);
    sqlite3_finalize(selectAll_);
    // Closing the last connection checkpoints the journal into the main file.
    sqlite3_close_v2(db_);
}

std::string PrefsDatabase::LastError() const { return sqlite3_errmsg(db_); }

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    // Runs a list of statements separated by semicolons and stops at the first that fails. SQLite
    // allocates the message, so it is copied into error and then freed; freeing null is harmless.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : LastError();
    sqlite3_free(msg);
    return false;
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
    // The persistent flag tells SQLite that the statement will be kept and reused for a long time,
    // as these are until the destructor runs.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    error = LastError();
    return false;
}

bool PrefsDatabase::Step(sqlite3_stmt* stmt, std::string& error) {
    int rc = sqlite3_step(stmt);
    // Reset comes before the result is examined, so a failed step does not leave the statement
    // active inside the transaction. Clearing the bindings drops the pointers bound with
    // SQLITE_STATIC, whose memory belongs to the caller.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error = LastError();
    return false;
}

namespace {

// A new store is made whole under a temporary name (readable by the user only from its first byte,
// header and table written) and only then renamed into place, so a kill during the very first start
// never leaves a half-made file that the next start would take for damage.
bool CreateStoreFile(const std::string& path, int appId, const char* createTable, std::string& error) {
    // Leftovers of an interrupted attempt have to go first: O_EXCL would refuse the old file, and
    // SQLite could play a stale rollback journal into the new one.
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::string("cannot create ") + temp + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* raw = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    // The id, the format number and the table are committed together. The file still uses a
    // rollback journal at this point; Open switches it to a write-ahead journal later.
    const std::string setup =
        "PRAGMA synchronous=FULL; BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(appId) +
        "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + createTable + "; COMMIT";
    char* msg = nullptr;
    ok = ok && sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, &msg) == SQLITE_OK;
    // The message from the setup statements comes first, then the connection's own error. A null
    // connection means that SQLite could not even allocate one.
    if (!ok) error = "cannot create " + temp + ": " + (msg ? msg : raw ? sqlite3_errmsg(raw) : "out of memory");
    sqlite3_free(msg);
    // Closed before the rename, so no connection is left holding the file under its temporary
    // name.
    sqlite3_close_v2(raw);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must survive a power cut.
    const std::string folder = path.substr(0, path.rfind('/'));
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path, Layout layout,
                                              std::unique_ptr<PrefsDatabase>& out, std::string& error) {
    out.reset();
    struct stat existing {};
    // lstat looks at a link itself, so a link whose target is missing counts as existing and is
    // not replaced by a new store.
    if (::lstat(path.c_str(), &existing) != 0 &&
        !CreateStoreFile(path, layout == Layout::Sealed ? kSealedAppId : kPlainAppId,
                         layout == Layout::Sealed ? kCreateSealed : kCreatePlain, error))
        return OpenResult::Failed;
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open usually still hands back a connection, which holds the error text and has to
    // be closed.
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        return OpenResult::Failed;
    }
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw, path, layout));
    // SQLite falls back to read-only access without an error when the file is write-protected, so
    // this has to be asked for explicitly.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    // A file that turns out damaged is moved aside as it was found: no checkpoint into it on close.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the header tells a damaged or foreign file from a usable one.
    bool ok = false;
    const int appId = QueryInt(raw, "PRAGMA application_id", ok);
    if (!ok) {
        error = db->LastError();
        // Extended codes are on, and the low byte holds the primary code: SQLITE_CORRUPT_INDEX is
        // 779, and 779 & 0xff is 11, SQLITE_CORRUPT. Other errors, such as a locked file, do not
        // prove damage and give Failed.
        int code = sqlite3_errcode(raw) & 0xff;
        return (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) ? OpenResult::Broken : OpenResult::Failed;
    }
    const int pages = QueryInt(raw, "PRAGMA page_count", ok);
    if (!ok) {
        error = db->LastError();
        return OpenResult::Broken;
    }
    const int wantId = layout == Layout::Sealed ? kSealedAppId : kPlainAppId;
    // An existing file of zero bytes opens as a database without pages, and its application id
    // reads as 0. It skips the identity checks and receives its header and table further down.
    const bool fresh = pages == 0;
    db->format_ = kSchemaVersion;
    if (!fresh && appId != wantId) {
        error = "not a Shiftlight " + std::string(layout == Layout::Sealed ? "profile" : "settings") + " file";
        return OpenResult::Broken;
    }
    if (!fresh) {
        const int version = QueryInt(raw, "PRAGMA user_version", ok);
        // Tested ahead of the integrity check, so a file from a newer format is reported as TooNew
        // and not as Broken. Version 3 stops here, version 0 is Broken below, and 1 and 2 go on.
        if (ok && version > kSchemaVersion) {
            error = "save format " + std::to_string(version) + "; this build reads format " +
                    std::to_string(kSchemaVersion);
            return OpenResult::TooNew;
        }
        if (!ok || version < kOldestSchemaVersion) {
            error = ok ? "unknown save format " + std::to_string(version) : db->LastError();
            return OpenResult::Broken;
        }
        db->format_ = version;
        // Done before the switch of journal mode, which rewrites the header of a file that was in
        // another mode.
        std::string check = db->IntegrityCheck();
        if (check != "ok") {
            error = "integrity check: " + check;
            return OpenResult::Broken;
        }
    }

    std::string mode = QueryText(raw, "PRAGMA journal_mode=WAL", ok);
    if (!ok || mode != "wal") {
        error = ok ? "cannot use a write-ahead journal (" + mode + ")" : db->LastError();
        return OpenResult::Failed;
    }
    // With a write-ahead journal, FULL syncs the journal at each commit, so a commit that has
    // returned survives a power cut.
    if (!db->Exec("PRAGMA synchronous=FULL", error)) return OpenResult::Failed;
    // A small journal, folded into the file often and cut back after each fold: the save needs little
    // more room on the disk than its own size, so a nearly full disk still takes it.
    sqlite3_wal_autocheckpoint(raw, kCheckpointPages);
    if (!db->Exec(("PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes)).c_str(), error))
        return OpenResult::Failed;
    if (fresh) {
        const std::string setup = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(wantId) +
                                  "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " +
                                  (layout == Layout::Sealed ? kCreateSealed : kCreatePlain) + "; COMMIT";
        if (!db->Exec(setup.c_str(), error)) {
            std::string ignored;
            // The rollback reports into a separate string, so the caller still sees why the setup
            // failed.
            db->Exec("ROLLBACK", ignored);
            return OpenResult::Failed;
        }
    } else {
        // A file of ours must already have its table; a missing one means it was tampered with.
        if (!db->Exec(layout == Layout::Sealed ? "SELECT id, box FROM sealed LIMIT 0"
                                               : "SELECT key, type, value FROM prefs LIMIT 0",
                      error))
            return OpenResult::Broken;
    }
    const Statements& sql = layout == Layout::Sealed ? kSealedSql : kPlainSql;
    // SQLite resolves table and column names while preparing, so this has to wait until the table
    // exists.
    if (!db->Prepare(sql.upsert, &db->upsert_, error) || !db->Prepare(sql.clear, &db->clear_, error) ||
        !db->Prepare(sql.selectAll, &db->selectAll_, error))
        return OpenResult::Broken;
    // The file has passed its checks, so closing may fold the journal into it again, which the
    // destructor counts on.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // The journal files SQLite creates take the main file's permissions.
    ::chmod(path.c_str(), 0600);
    out = std::move(db);
    return OpenResult::Ok;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenForReading(const std::string& path, Layout layout,
                                                        std::unique_ptr<PrefsDatabase>& out, std::string& error) {
    out.reset();
    // "immutable" keeps SQLite from creating journal or lock files. The path is percent-encoded whole,
    // so nothing in it can act as a URI option.
    std::string uri = "file:";
    static const char* kHex = "0123456789ABCDEF";
    // A space (0x20) becomes %20 and a question mark (0x3F) becomes %3F. The unsigned type keeps
    // bytes above 127 valid both for isalnum and as an index into the digits.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += "?immutable=1";
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        return OpenResult::Failed;
    }
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw, path, layout));
    db->readOnly_ = true;
    bool ok = false;
    const int appId = QueryInt(raw, "PRAGMA application_id", ok);
    const int wantId = layout == Layout::Sealed ? kSealedAppId : kPlainAppId;
    if (!ok || appId != wantId) {
        error = ok ? "not a Shiftlight save file" : db->LastError();
        return OpenResult::Broken;
    }
    const int version = QueryInt(raw, "PRAGMA user_version", ok);
    if (ok && version > kSchemaVersion) {
        error =
            "save format " + std::to_string(version) + "; this build reads format " + std::to_string(kSchemaVersion);
        return OpenResult::TooNew;
    }
    db->format_ = ok ? version : kSchemaVersion;
    const Statements& sql = layout == Layout::Sealed ? kSealedSql : kPlainSql;
    // The write statements are left out here; the write methods test readOnly_ before they would
    // reach them.
    if (!db->Prepare(sql.selectAll, &db->selectAll_, error)) return OpenResult::Broken;
    out = std::move(db);
    return OpenResult::Ok;
}

std::string PrefsDatabase::IntegrityCheck() {
    bool ok = false;
    std::string result = QueryText(db_, "PRAGMA integrity_check", ok);
    return ok ? result : LastError();
}

bool PrefsDatabase::Checkpoint() {
    if (readOnly_) return false;
    // TRUNCATE folds the whole journal into the file and gives its room back to the disk.
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

template <class Fn>
bool PrefsDatabase::InTransaction(bool replaceAll, Fn&& body, std::string& error) {
    // BEGIN IMMEDIATE takes the write lock at the start, not at the first change. The body can run
    // twice, so it has to bind its data afresh and must not move anything out of it.
    auto attempt = [&] {
        if (!Exec("BEGIN IMMEDIATE", error)) return false;
        bool ok = (!replaceAll || Step(clear_, error)) && body() && Exec("COMMIT", error);
        if (!ok) {
            // After some errors, a full disk among them, SQLite may have rolled back already and
            // this statement fails. Its message is dropped so that error keeps the real cause.
            std::string ignored;
            Exec("ROLLBACK", ignored);
        }
        return ok;
    };
    if (attempt()) return true;
    // A refused write is often a journal that could not grow: fold it into the file and try once more.
    const std::string first = error;
    if (Checkpoint() && attempt()) return true;
    // The second attempt may have overwritten error, so the caller is given the reason for the
    // first refusal.
    error = first;
    return false;
}

int PrefsDatabase::CurrentFormat() { return kSchemaVersion; }

bool PrefsDatabase::UpsertSealed(const std::vector<SealedRow>& rows, std::string& error) {
    for (const auto& r : rows) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying, so the row must stay
        // unchanged until Step has run and cleared the bindings.
        sqlite3_bind_blob(upsert_, 1, r.id.data(), static_cast<int>(r.id.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert_, 2, r.box.data(), static_cast<int>(r.box.size()), SQLITE_STATIC);
        if (!Step(upsert_, error)) return false;
    }
    return true;
}

// The table is not cleared first, so a row whose id is absent from rows keeps its old form under
// the new format number.
bool PrefsDatabase::UpgradeFormat(const std::vector<SealedRow>& rows, std::string& error) {
    if (readOnly_) {
        error = "the save is open for reading only";
        return false;
    }
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    // The rows in their new form and the format number change in one transaction: a kill leaves the
    // old save or the upgraded one.
    const bool ok = InTransaction(
        false, [&] { return UpsertSealed(rows, error) && Exec(setVersion.c_str(), error); }, error);
    // Changed only after the commit, so a failed upgrade leaves format_ in step with the file.
    if (ok) format_ = kSchemaVersion;
    return ok;
}

bool PrefsDatabase::ReadSealed(std::vector<SealedRow>& out, std::string& error) {
    out.clear();
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW)
        out.push_back({ColumnBytes(selectAll_, 0), ColumnBytes(selectAll_, 1)});
    // Needed after a failure too: a select left active holds its view of the database open and can
    // keep a checkpoint from emptying the journal. When false is returned, out may hold the rows
    // read before the error.
    sqlite3_reset(selectAll_);
    if (rc == SQLITE_DONE) return true;
    error = LastError();
    return false;
}

bool PrefsDatabase::ReadPlain(std::vector<PrefEntry>& out, std::vector<std::string>& skipped, std::string& error) {
    out.clear();
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        std::string key = ColumnBytes(selectAll_, 0);
        const unsigned char* typeText = sqlite3_column_text(selectAll_, 1);
        PrefType type;
        // Asked before the value is read, because SQLite leaves the reported type undefined once a
        // column call has converted the value.
        const int valueType = sqlite3_column_type(selectAll_, 2);
        bool fits = typeText && ParsePrefTypeName(reinterpret_cast<const char*>(typeText), type);
        PrefValue v;
        if (fits) {
            v.type = type;
            if (type == PrefType::Int) {
                sqlite3_int64 n = sqlite3_column_int64(selectAll_, 2);
                // A stored 3000000000 is beyond the 32-bit range, so the row is skipped and the
                // narrowed number is thrown away with it.
                fits = valueType == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX;
                v.i = static_cast<int32_t>(n);
            } else if (type == PrefType::Float) {
                double d = sqlite3_column_double(selectAll_, 2);
                // A whole number is accepted as well, so a row of type float holding the integer 2
                // loads as 2.0. Infinity is turned down.
                fits = (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) && std::isfinite(d);
                v.f = static_cast<float>(d);
            } else {
                fits = valueType == SQLITE_TEXT;
                v.s = ColumnBytes(selectAll_, 2);
            }
        }
        // A row that does not fit is reported by its key and reading goes on; only a failed step
        // makes the whole read return false.
        if (fits)
            out.push_back({std::move(key), std::move(v)});
        else
            skipped.push_back(std::move(key));
    }
    sqlite3_reset(selectAll_);
    if (rc == SQLITE_DONE) return true;
    error = LastError();
    return false;
}

bool PrefsDatabase::WriteSealed(const std::vector<SealedRow>& rows, bool replaceAll, std::string& error) {
    if (readOnly_) {
        error = "the save is open for reading only";
        return false;
    }
    // With replaceAll the delete and the inserts share one transaction, so a failure leaves the
    // former rows in place. An empty list with replaceAll empties the table.
    return InTransaction(
        replaceAll, [&] { return UpsertSealed(rows, error); }, error);
}

bool PrefsDatabase::WritePlain(const std::vector<PrefEntry>& entries, bool replaceAll, std::string& error) {
    if (readOnly_) {
        error = "the save is open for reading only";
        return false;
    }
    return InTransaction(
        replaceAll,
        [&] {
            for (const auto& e : entries) {
                sqlite3_bind_text(upsert_, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
                // The length -1 means up to the terminating zero. The word is a string literal, so
                // it outlives the step.
                sqlite3_bind_text(upsert_, 2, PrefTypeName(e.value.type), -1, SQLITE_STATIC);
                switch (e.value.type) {
                    case PrefType::Int:
                        sqlite3_bind_int(upsert_, 3, e.value.i);
                        break;
                    case PrefType::Float:
                        // Widening a float to double is exact, so the cast back in ReadPlain gives
                        // the same float.
                        sqlite3_bind_double(upsert_, 3, e.value.f);
                        break;
                    case PrefType::String:
                        sqlite3_bind_text(upsert_, 3, e.value.s.data(), static_cast<int>(e.value.s.size()),
                                          SQLITE_STATIC);
                        break;
                }
                // Leaving at the first failed row makes InTransaction roll back the rows already
                // written in this attempt.
                if (!Step(upsert_, error)) return false;
            }
            return true;
        },
        error);
}

}  // namespace sl
