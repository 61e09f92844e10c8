#include "platform/prefs/profile_storage.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_slot.h"
#include "platform/prefs/pref_writer.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/profile_backup.h"
#include "platform/prefs/profile_seal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sl {
namespace {

constexpr const char* kProfileFile = "profile.db";
constexpr const char* kSecretFile = "profile.secret";
constexpr const char* kPlainFile = "plain.db";
constexpr const char* kLockFile = "shiftlight.lock";
// While an import rewrites the two stores, the whole import waits here; a start that finds it finishes
// the import, so a kill between the two stores never leaves half of one save and half of another.
constexpr const char* kImportMarker = "import.pending";

// A store's database file as a commit target. A file opened for reading only (a disk too full to open
// it for writing) is opened again for writing at the next commit that finds room.
class DatabaseBackend : public PrefBackend {
public:
    explicit DatabaseBackend(std::unique_ptr<PrefsDatabase> db) : db_(std::move(db)) {}
    std::string Describe() const override { return db_->path(); }
    void Checkpoint() override { db_->Checkpoint(); }
    bool Writable() const override { return !db_->readOnly(); }

protected:
    bool Reopen(std::string& error) {
        if (!db_->readOnly()) return true;
        std::unique_ptr<PrefsDatabase> writable;
        if (PrefsDatabase::Open(db_->path(), db_->layout(), writable, error) != PrefsDatabase::OpenResult::Ok)
            return false;
        db_ = std::move(writable);
        Log::Info(db_->path() + " is open for writing again");
        return true;
    }
    std::unique_ptr<PrefsDatabase> db_;
};

class SealedBackend final : public DatabaseBackend {
public:
    SealedBackend(std::unique_ptr<PrefsDatabase> db, ProfileSeal seal)
        : DatabaseBackend(std::move(db)), seal_(std::move(seal)) {}
    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override {
        return Reopen(error) && db_->WriteSealed(Rows(entries), false, error);
    }
    bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) override {
        return Reopen(error) && db_->WriteSealed(Rows(entries), true, error);
    }

private:
    std::vector<SealedRow> Rows(const std::vector<PrefEntry>& entries) const {
        std::vector<SealedRow> rows;
        rows.reserve(entries.size());
        for (const auto& e : entries) {
            std::string id = seal_.KeyId(e.key);
            std::string box = seal_.Seal(id, e.key, e.value);
            rows.push_back({std::move(id), std::move(box)});
        }
        return rows;
    }
    ProfileSeal seal_;
};

class PlainBackend final : public DatabaseBackend {
public:
    using DatabaseBackend::DatabaseBackend;
    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override {
        return Reopen(error) && db_->WritePlain(entries, false, error);
    }
    bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string& error) override {
        return Reopen(error) && db_->WritePlain(entries, true, error);
    }
};

struct OpenFolder {
    std::string folder;
    int lockFd = -1;
    bool readOnly = false;  // opened by OpenForReading: no lock file of its own, nothing to commit
};

OpenFolder& Current() {
    static OpenFolder f;
    return f;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsEmptyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool MakeFolders(const std::string& folder, std::string& error) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the profile folder \"" + folder + "\": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the profile folder \"" + folder + "\" is not a folder";
        return false;
    }
    return true;
}

// Less room on the file's disk than a save needs to open for writing (its journal and lock files).
bool DiskNearlyFull(const std::string& path) {
    struct statvfs st {};
    const std::string folder = path.substr(0, path.rfind('/'));
    return ::statvfs(folder.c_str(), &st) == 0 && st.f_bavail * st.f_frsize < 512 * 1024;
}

// Moves a file (and its journal files) aside; returns the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".broken-" + UtcFileStamp();
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (Exists(side)) ::rename(side.c_str(), (target + suffix).c_str());
    }
    return target;
}

bool Retire(const std::string& path, const std::string& why, std::string& error) {
    std::string moved = MoveAside(path);
    if (moved.empty()) {
        error = path + " " + why + " and cannot be moved aside: " + std::strerror(errno);
        Log::Error(error);
        return false;
    }
    Log::Warning(path + " " + why + "; it was moved to " + moved + " and a new one was started");
    return true;
}

// Opens one database, moving a broken file aside once and starting it anew.
bool OpenDatabase(const std::string& path, PrefsDatabase::Layout layout, std::unique_ptr<PrefsDatabase>& db,
                  std::string& error) {
    // A journal without its database belongs to no store of ours: SQLite would replay it into the new one.
    if (!Exists(path) && Exists(path + "-wal") && !Retire(path + "-wal", "has no database", error)) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        switch (PrefsDatabase::Open(path, layout, db, why)) {
            case PrefsDatabase::OpenResult::Ok:
                return true;
            case PrefsDatabase::OpenResult::Failed:
                // A disk too full to open the save for writing still lets the player in with it.
                if (DiskNearlyFull(path) && Exists(path) &&
                    PrefsDatabase::OpenForReading(path, layout, db, error) == PrefsDatabase::OpenResult::Ok) {
                    Log::Warning(path + " cannot be opened for writing (" + why +
                                 "): the disk is nearly full; the save is read and saving is retried");
                    return true;
                }
                error = "cannot open " + path + ": " + why;
                return false;
            case PrefsDatabase::OpenResult::TooNew:
                error = path + " was saved by a newer Shiftlight (" + why +
                        "); start that version, or a newer one. The file was left as it is";
                return false;
            case PrefsDatabase::OpenResult::Broken:
                if (attempt == 1 || !Retire(path, "is damaged (" + why + ")", error)) {
                    if (error.empty()) error = "cannot start a new " + path + ": " + why;
                    return false;
                }
                break;
        }
    }
    return false;
}

bool OpenProfile(const std::string& folder, std::string& error) {
    const std::string dbPath = folder + "/" + kProfileFile;
    const std::string secretPath = folder + "/" + kSecretFile;
    ProfileSeal seal;
    std::string why;
    auto secret = ProfileSeal::LoadOrCreate(secretPath, !Exists(dbPath), seal, why);
    if (secret == ProfileSeal::LoadResult::Missing || secret == ProfileSeal::LoadResult::Broken) {
        // Without its secret the old profile can never be read again; keep it for support, start anew.
        if (secret == ProfileSeal::LoadResult::Broken && !Retire(secretPath, "is damaged", error)) return false;
        if (Exists(dbPath) && !Retire(dbPath, "cannot be read without its secret (" + why + ")", error)) return false;
        secret = ProfileSeal::LoadOrCreate(secretPath, true, seal, why);
    }
    if (secret == ProfileSeal::LoadResult::Failed) {
        error = why + " (" + secretPath + ")";
        return false;
    }
    if (secret == ProfileSeal::LoadResult::Loaded && IsEmptyFile(dbPath))
        Log::Warning(dbPath + " was empty; a new profile was started");

    std::unique_ptr<PrefsDatabase> db;
    if (!OpenDatabase(dbPath, PrefsDatabase::Layout::Sealed, db, error)) return false;
    std::vector<SealedRow> rows;
    if (!db->ReadSealed(rows, why)) {
        error = "cannot read " + dbPath + ": " + why;
        return false;
    }
    PrefSlot& slot = ProfileSlot();
    slot.cache.Clear();
    for (const auto& row : rows) {
        auto entry = seal.Open(row.id, row.box);
        if (!entry) {
            Log::Warning(dbPath + ": an entry failed verification (edited or damaged) and reads as absent");
            continue;
        }
        slot.cache.Load(std::move(entry->key), std::move(entry->value));
    }
    slot.Attach(std::make_unique<SealedBackend>(std::move(db), std::move(seal)));
    return true;
}

bool OpenPlain(const std::string& folder, std::string& error) {
    const std::string dbPath = folder + "/" + kPlainFile;
    std::unique_ptr<PrefsDatabase> db;
    if (!OpenDatabase(dbPath, PrefsDatabase::Layout::Plain, db, error)) return false;
    std::vector<PrefEntry> entries;
    std::vector<std::string> skipped;
    std::string why;
    if (!db->ReadPlain(entries, skipped, why)) {
        error = "cannot read " + dbPath + ": " + why;
        return false;
    }
    for (const auto& key : skipped)
        Log::Warning(dbPath + ": the entry \"" + key + "\" has a type or value that does not fit and reads as absent");
    PrefSlot& slot = PlainSlot();
    slot.cache.Clear();
    for (auto& e : entries) slot.cache.Load(std::move(e.key), std::move(e.value));
    slot.Attach(std::make_unique<PlainBackend>(std::move(db)));
    return true;
}

bool WriteSynced(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".new";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    out.clear();
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return true;
}

bool ReplaceBoth(const std::vector<PrefEntry>& profile, const std::vector<PrefEntry>& plain, std::string& error);

// An import a kill interrupted: its stores are rewritten from the marker, then the marker goes.
bool FinishInterruptedImport(const std::string& folder, std::string& error) {
    const std::string marker = folder + "/" + kImportMarker;
    std::string text;
    if (!ReadWhole(marker, text)) return true;
    ProfileBackup backup;
    std::vector<std::string> problems;
    if (!BackupFromJson(text, marker, nullptr, backup, problems)) {
        // Only a kill before its rename completes can leave it unreadable, and then no store was touched.
        Log::Warning(marker + " cannot be read; the import it belongs to never started and is dropped");
        ::unlink(marker.c_str());
        return true;
    }
    if (!ReplaceBoth(backup.profile, backup.plain, error)) return false;
    ::unlink(marker.c_str());
    Log::Warning("an import interrupted before it finished was completed from " + marker);
    return true;
}

void ReleaseLock() {
    OpenFolder& f = Current();
    if (f.lockFd >= 0) {
        ::flock(f.lockFd, LOCK_UN);
        ::close(f.lockFd);
    }
    f.lockFd = -1;
    f.folder.clear();
    f.readOnly = false;
}

std::string StripTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string UtcFileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string ProfileStorage::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, so a stray setting cannot move the save into the working folder.
    if (xdg && xdg[0] == '/') return StripTrailingSlashes(xdg) + "/shiftlight";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return StripTrailingSlashes(home) + "/.local/share/shiftlight";
    return {};
}

ProfileStorage::Status ProfileStorage::Open(const std::string& folderIn, std::string& error) {
    Close();
    error.clear();
    if (folderIn.empty()) {
        error = "no profile folder: set --profile-dir, XDG_DATA_HOME or HOME";
        return Status::Failed;
    }
    // Always an absolute path: SQLite then never reads the file name as a "file:" URI with options.
    std::error_code ec;
    const std::string folder =
        StripTrailingSlashes(std::filesystem::absolute(folderIn, ec).lexically_normal().string());
    if (ec) {
        error = "cannot use the profile folder \"" + folderIn + "\": " + ec.message();
        return Status::Failed;
    }
    if (!MakeFolders(folder, error)) return Status::Failed;

    const std::string lockPath = folder + "/" + kLockFile;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot use the profile folder \"" + folder + "\": " + std::strerror(errno);
        return Status::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        error = busy ? "another Shiftlight is already using the profile folder \"" + folder +
                           "\"; close it first, or start with --profile-dir to use another folder"
                     : "cannot lock the profile folder \"" + folder + "\": " + std::strerror(errno);
        ::close(fd);
        return busy ? Status::Busy : Status::Failed;
    }
    Current().lockFd = fd;
    Current().folder = folder;

    if (!OpenProfile(folder, error) || !OpenPlain(folder, error) || !FinishInterruptedImport(folder, error)) {
        ResetSlotToMemory(ProfileSlot());
        ResetSlotToMemory(PlainSlot());
        ReleaseLock();
        return Status::Failed;
    }
    Log::Info("profile folder " + folder + ": " + std::to_string(ProfileSlot().cache.Size()) + " profile keys, " +
              std::to_string(PlainSlot().cache.Size()) + " plain keys");
    return Status::Ok;
}

ProfileStorage::Status ProfileStorage::OpenForReading(const std::string& folderIn, std::string& error) {
    Close();
    error.clear();
    if (folderIn.empty()) {
        error = "no profile folder: set --profile-dir, XDG_DATA_HOME or HOME";
        return Status::Failed;
    }
    std::error_code ec;
    const std::string folder =
        StripTrailingSlashes(std::filesystem::absolute(folderIn, ec).lexically_normal().string());
    // A game holding the folder may be writing: its lock is shared only with other readers.
    int fd = ::open((folder + "/" + kLockFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        error = "another Shiftlight is already using the profile folder \"" + folder + "\"; close it first";
        return Status::Busy;
    }
    auto fail = [&](std::string why) {
        ResetSlotToMemory(ProfileSlot());
        ResetSlotToMemory(PlainSlot());
        if (fd >= 0) ::close(fd);
        error = std::move(why);
        return Status::Failed;
    };
    ProfileSeal seal;
    std::string why;
    if (ProfileSeal::LoadOrCreate(folder + "/" + kSecretFile, false, seal, why) != ProfileSeal::LoadResult::Loaded)
        return fail("cannot read the save in \"" + folder + "\": " + why);
    for (bool profile : {true, false}) {
        const std::string path = folder + "/" + (profile ? kProfileFile : kPlainFile);
        const auto layout = profile ? PrefsDatabase::Layout::Sealed : PrefsDatabase::Layout::Plain;
        std::unique_ptr<PrefsDatabase> db;
        if (!Exists(path)) continue;
        if (PrefsDatabase::OpenForReading(path, layout, db, why) != PrefsDatabase::OpenResult::Ok)
            return fail("cannot read " + path + ": " + why);
        PrefSlot& slot = profile ? ProfileSlot() : PlainSlot();
        slot.cache.Clear();
        if (profile) {
            std::vector<SealedRow> rows;
            if (!db->ReadSealed(rows, why)) return fail("cannot read " + path + ": " + why);
            for (const auto& row : rows)
                if (auto entry = seal.Open(row.id, row.box))
                    slot.cache.Load(std::move(entry->key), std::move(entry->value));
                else
                    Log::Warning(path + ": an entry failed verification (edited or damaged) and reads as absent");
        } else {
            std::vector<PrefEntry> entries;
            std::vector<std::string> skipped;
            if (!db->ReadPlain(entries, skipped, why)) return fail("cannot read " + path + ": " + why);
            for (auto& e : entries) slot.cache.Load(std::move(e.key), std::move(e.value));
        }
    }
    Current().lockFd = fd;
    Current().folder = folder;
    Current().readOnly = true;
    return Status::Ok;
}

void ProfileStorage::Close() {
    if (IsOpen() && !Current().readOnly) CommitForPause();
    ResetSlotToMemory(ProfileSlot());
    ResetSlotToMemory(PlainSlot());
    ReleaseLock();
}

bool ProfileStorage::IsOpen() { return Current().lockFd >= 0 || Current().readOnly; }
const std::string& ProfileStorage::Folder() { return Current().folder; }

bool ProfileStorage::CommitAll() {
    const bool profile = CommitSlot(ProfileSlot());
    const bool plain = CommitSlot(PlainSlot());
    return profile && plain;
}

bool ProfileStorage::CommitForPause() {
    for (PrefSlot* slot : {&ProfileSlot(), &PlainSlot()})
        if (slot->writer)
            slot->writer->Exclusive([](PrefBackend& backend) {
                backend.Checkpoint();
                return true;
            });
    return CommitAll();
}

void ProfileStorage::CommitInBackground() {
    CommitSlot(ProfileSlot(), false);
    CommitSlot(PlainSlot(), false);
}

bool ProfileStorage::SavingFailing() { return SlotFailing(ProfileSlot()) || SlotFailing(PlainSlot()); }

std::vector<PrefEntry> ProfileStorage::ProfileEntries() { return ProfileSlot().cache.All(); }
std::vector<PrefEntry> ProfileStorage::PlainEntries() { return PlainSlot().cache.All(); }

namespace {

bool ReplaceBoth(const std::vector<PrefEntry>& profile, const std::vector<PrefEntry>& plain, std::string& error) {
    PrefSlot& ps = ProfileSlot();
    PrefSlot& qs = PlainSlot();
    auto replace = [](PrefSlot& slot, const std::vector<PrefEntry>& entries, std::string& why) {
        return !slot.writer ||
               slot.writer->Exclusive([&](PrefBackend& backend) { return backend.ReplaceAll(entries, why); });
    };
    if (!replace(qs, plain, error) || !replace(ps, profile, error)) return false;
    ps.cache.Clear();
    for (const auto& e : profile) ps.cache.Load(e.key, e.value);
    qs.cache.Clear();
    for (const auto& e : plain) qs.cache.Load(e.key, e.value);
    return true;
}

}  // namespace

bool ProfileStorage::ReplaceAll(const std::vector<PrefEntry>& profile, const std::vector<PrefEntry>& plain,
                                std::string& error) {
    // Anything the game wrote this frame goes first, so that it is not committed over the restored save.
    if (!CommitAll()) {
        error = "the current profile cannot be saved";
        return false;
    }
    const bool onDisk = IsOpen();
    const std::string marker = Folder() + "/" + kImportMarker;
    if (onDisk && !WriteSynced(marker, BackupToJson({profile, plain}), error)) return false;
    if (!ReplaceBoth(profile, plain, error)) {
        // The marker stays: the next start finishes the import rather than keep half of it.
        Log::Error("the import stopped half-way (" + error + "); the next start finishes it from " + marker);
        return false;
    }
    if (onDisk) ::unlink(marker.c_str());
    return true;
}

}  // namespace sl
