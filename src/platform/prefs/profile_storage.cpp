#include "platform/prefs/profile_storage.h"

#include "platform/core/log.h"
#include "platform/prefs/database_backend.h"
#include "platform/prefs/pref_slot.h"
#include "platform/prefs/pref_writer.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/profile_backup.h"
#include "platform/prefs/profile_seal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
// The commit counter reached at the last pause or quit; a profile.db older than it is an older copy.
constexpr const char* kRecordFile = "profile.counter";
constexpr const char* kPlainFile = "plain.db";
constexpr const char* kLockFile = "shiftlight.lock";
// While an import rewrites the two stores, the whole import waits here; a start that finds it finishes
// the import, so a kill between the two stores never leaves half of one save and half of another.
constexpr const char* kImportMarker = "import.pending";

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

// One warning per row that reads as absent, as the player's progress is concerned.
void ReportRows(const std::string& dbPath, const ProfileRows& found) {
    for (size_t i = 0; i < found.unverified; ++i)
        Log::Warning(dbPath + ": an entry failed verification (edited or damaged) and reads as absent");
    for (size_t i = 0; i < found.rolledBack; ++i)
        Log::Warning(dbPath + ": an entry is older than the progress recorded at the last pause or quit " +
                     "(rolled back to an older copy) and reads as absent");
}

// The counter every row must have reached: the record's, else none for a save of the first format
// (which had no record), else all of them for a current save whose record is gone.
uint64_t RowFloor(ProfileSeal::LoadResult record, uint64_t recorded, const PrefsDatabase& db) {
    if (record == ProfileSeal::LoadResult::Loaded) return recorded;
    return db.format() >= PrefsDatabase::CurrentFormat() ? UINT64_MAX : 0;
}

std::string RolledBackReason(uint64_t newest, uint64_t recorded) {
    return "is an older copy (its last commit, " + std::to_string(newest) + ", comes before " +
           std::to_string(recorded) + ", recorded at the last pause or quit)";
}

std::string LostRecordReason(const std::string& recordPath, const std::string& why) {
    return "cannot be shown to be the latest progress (" + (why.empty() ? recordPath + " is missing" : why) + ")";
}

bool LoadSecret(const std::string& dbPath, const std::string& secretPath, ProfileSeal& seal, std::string& error) {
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
    return true;
}

bool OpenProfile(const std::string& folder, std::string& error) {
    const std::string dbPath = folder + "/" + kProfileFile;
    const std::string recordPath = folder + "/" + kRecordFile;
    ProfileSeal seal;
    if (!LoadSecret(dbPath, folder + "/" + kSecretFile, seal, error)) return false;

    std::string why;
    uint64_t recorded = 0;
    auto record = seal.LoadRecord(recordPath, recorded, why);
    if (record == ProfileSeal::LoadResult::Failed) {
        error = why;
        return false;
    }
    // A new save gets its record before its database, so that a save of the current format never lacks one.
    auto startRecord = [&] {
        recorded = 0;
        record = ProfileSeal::LoadResult::Loaded;
        return seal.SaveRecord(recordPath, 0, error);
    };
    if (record != ProfileSeal::LoadResult::Loaded && !Exists(dbPath) && !startRecord()) return false;

    std::unique_ptr<PrefsDatabase> db;
    if (!OpenDatabase(dbPath, PrefsDatabase::Layout::Sealed, db, error)) return false;
    std::vector<SealedRow> rows;
    if (!db->ReadSealed(rows, why)) {
        error = "cannot read " + dbPath + ": " + why;
        return false;
    }
    ProfileRows found = OpenProfileRows(rows, seal, RowFloor(record, recorded, *db));
    if (found.WholeFileRolledBack() && !db->readOnly()) {
        // An older copy put back over the save: kept aside like a damaged file, and a new profile starts.
        const std::string because = record == ProfileSeal::LoadResult::Loaded ? RolledBackReason(found.newest, recorded)
                                                                              : LostRecordReason(recordPath, why);
        db.reset();
        if (!Retire(dbPath, "was rolled back: it " + because, error)) return false;
        if (record != ProfileSeal::LoadResult::Loaded && !startRecord()) return false;
        if (!OpenDatabase(dbPath, PrefsDatabase::Layout::Sealed, db, error)) return false;
        found = ProfileRows{};
    }
    ReportRows(dbPath, found);
    PrefSlot& slot = ProfileSlot();
    slot.cache.Clear();
    for (auto& e : found.current) slot.cache.Load(std::move(e.key), std::move(e.value));
    const bool writable = !db->readOnly();
    // A save that passed without a record (first format, or nothing in it to check) gets one now.
    if (record != ProfileSeal::LoadResult::Loaded && writable && !startRecord()) {
        Log::Warning(error + "; it is written at the next pause or quit");
        error.clear();
        record = ProfileSeal::LoadResult::Missing;
    }
    const bool hasRecord = record == ProfileSeal::LoadResult::Loaded;
    auto backend = std::make_unique<SealedBackend>(std::move(db), std::move(seal), recordPath, hasRecord,
                                                   std::max(found.newest, recorded), recorded);
    if (writable && !backend->UpgradeFormat(why))
        Log::Warning(dbPath + " cannot be upgraded to the current save format yet (" + why +
                     "); it is tried again at the next save");
    slot.Attach(std::move(backend));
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
    const bool writable = !db->readOnly();
    auto backend = std::make_unique<PlainBackend>(std::move(db));
    if (writable && !backend->UpgradeFormat(why))
        Log::Warning(dbPath + " cannot be upgraded to the current save format yet (" + why +
                     "); it is tried again at the next save");
    slot.Attach(std::move(backend));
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
            uint64_t recorded = 0;
            auto record = seal.LoadRecord(folder + "/" + kRecordFile, recorded, why);
            ProfileRows found = OpenProfileRows(rows, seal, RowFloor(record, recorded, *db));
            ReportRows(path, found);
            for (auto& e : found.current) slot.cache.Load(std::move(e.key), std::move(e.value));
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
    if (!CommitAll()) return false;
    // With everything on disk, the whole profile is stamped as the progress reached, so that an older
    // copy of the file put back later is told apart from it. A refusal only leaves the previous mark.
    PrefSlot& profile = ProfileSlot();
    if (profile.writer && !Current().readOnly) {
        const std::vector<PrefEntry> all = profile.cache.All();
        std::string why;
        if (!profile.writer->Exclusive([&](PrefBackend& backend) { return backend.RecordProgress(all, why); }))
            Log::Warning("profile store: the progress reached could not be recorded (" + why + ")");
    }
    return true;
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
