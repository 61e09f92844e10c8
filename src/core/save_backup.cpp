/*
 * Moves the whole save to and from JSON text. An export hands the entries of both stores to
 * WriteText; an import runs ReadText and BackupFromJson with CheckEntry before it touches
 * anything, writes the current save out, then swaps both stores through
 * ProfileStorage::ReplaceAll. The listing finds files by name prefix and puts them through the
 * same reading and checking as an import. Failures come back as a false result with the reason in
 * an out parameter.
 */
#include "core/save_backup.h"

#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "platform/core/file_target.h"
#include "platform/prefs/profile_backup.h"
#include "platform/prefs/profile_storage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace sl::savebackup {
namespace {

namespace fs = std::filesystem;

// The prefixes are used both to name new files and to find them again, so changing one hides the
// backups already made under it.
constexpr const char* kExportPrefix = "save-";
constexpr const char* kKeptPrefix = "before-import-";

// The lead byte gives the length of a character and each byte after it must start with the bits
// 10. For C3 A9, C3 >> 5 is 6, so two bytes are expected, and A9 >> 6 is 2, so it passes.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Refuses a byte that cannot start a character, and a character cut off by the end of the
        // text, which also keeps the loop below inside the string.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

PrefType ToPrefType(keys::KeyType t) {
    switch (t) {
        case keys::KeyType::Int:
            return PrefType::Int;
        case keys::KeyType::Float:
            return PrefType::Float;
        case keys::KeyType::String:
            return PrefType::String;
    }
    // Reached only by a value outside the enumerators.
    return PrefType::Int;
}

// "<folder>/<prefix><UTC time>.json", with "-2", "-3" ... when a file of that second exists already, so
// two backups made in the same second never replace one another.
std::string FreshName(const std::string& folder, const std::string& prefix) {
    const std::string base = folder + "/" + prefix + UtcFileStamp();
    std::string path = base + ".json";
    std::error_code ec;
    // The status is taken without following links, so a dangling link also counts as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) path = base + "-" + std::to_string(n) + ".json";
    return path;
}

bool HasForm(const std::string& name, const std::string& prefix) {
    // The length test comes first, so that size() - 5 cannot wrap, and it asks for at least one
    // character between prefix and ending: "save-.json" has 10 characters and is refused.
    return name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - 5, 5, ".json") == 0;
}

// The backups of one folder whose names the game gives them; nothing else there is looked at.
void Collect(const std::string& folder, const std::string& prefix, bool automatic,
             std::vector<std::pair<fs::file_time_type, BackupFile>>& out) {
    std::error_code ec;
    // A folder that does not exist sets ec, so the loop does not run and nothing is added.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so links need their own test to be left out.
        if (!HasForm(name, prefix) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        BackupFile file{it->path().string(), name, automatic, {}};
        out.emplace_back(it->last_write_time(ec), std::move(file));
    }
}

}  // namespace

std::string CheckEntry(bool plain, const PrefEntry& e) {
    if (!ValidUtf8(e.key)) return "the key is not valid UTF-8 text";
    if (e.value.type == PrefType::String && !ValidUtf8(e.value.s)) return "the value is not valid UTF-8 text";
    if (plain && !keys::IsPlainKey(e.key)) return "the plain store holds only PhysicsType, PauseAd and MultiplayerAds";
    keys::KeyType t;
    // Keys that are not fixed, such as those built from car names, pass with any type. A fixed one
    // must match: "Money" passes as an int and is refused as a string.
    if (keys::FixedKeyType(plain ? keys::KeyStore::Plain : keys::KeyStore::Profile, e.key, t) &&
        ToPrefType(t) != e.value.type)
        return "the game keeps " + std::string(PrefTypeName(ToPrefType(t))) + " values under this key, not " +
               PrefTypeName(e.value.type);
    return {};
}

// Reads at most a little more than any save can be (so /dev/zero or a huge file is refused, not read
// for ever).
bool ReadText(const std::string& path, std::string& out, std::string& error) {
    // One byte over the limit is enough to tell: a file of exactly 32 MB ends the loop at 33554432
    // bytes and is accepted, one more byte reaches kMaxBytes and is refused.
    constexpr size_t kMaxBytes = (32 << 20) + 1;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        std::error_code ec;
        // Tested first because opening a folder for reading can succeed on Linux and fail only at
        // the read, which would look like an empty file.
        if (fs::is_directory(path, ec)) {
            error = "cannot read " + path + ": it is a folder";
            return false;
        }
        file.open(path, std::ios::binary);
        if (!file) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        in = &file;
    }
    out.clear();
    char buf[65536];
    while (out.size() < kMaxBytes) {
        in->read(buf, sizeof buf);
        // The last block is usually short and puts the stream in a failed state, so the byte count
        // decides, not the state; the next read then yields 0.
        if (in->gcount() <= 0) break;
        out.append(buf, static_cast<size_t>(in->gcount()));
    }
    if (out.size() >= kMaxBytes) {
        error = path + " is larger than 32 MB; no save is";
        return false;
    }
    return true;
}

// A backup holds the whole save in the clear: only the user may read it, and it is never left half
// written over an older one.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    if (!CheckReplaceableTarget(path, error)) return false;
    const std::string tmp = path + ".part";
    // O_TRUNC clears a leftover of an interrupted write, and O_NOFOLLOW makes the open fail if the
    // temporary name is a link.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is tried again; a short write moves done forward and the
        // loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands before ok so that the descriptor is closed after a failed write too.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
    }
    return ok;
}

bool Export(const std::string& path, std::string& error) {
    return WriteText(path, BackupToJson({ProfileStorage::ProfileEntries(), ProfileStorage::PlainEntries()}), error);
}

bool Import(const std::string& path, ImportResult& result, std::vector<std::string>& errors) {
    std::string text, error;
    result = {};
    if (!ReadText(path, text, error)) {
        errors.push_back(error);
        return false;
    }
    ProfileBackup backup;
    // Everything is parsed and checked before the first write, so a bad entry anywhere stops the
    // import with both stores as they were.
    if (!BackupFromJson(text, path, CheckEntry, backup, errors)) {
        errors.push_back("nothing was imported; the save is unchanged");
        return false;
    }
    // The save being replaced is kept beside it, so an import of the wrong file can be undone.
    const auto current = ProfileBackup{ProfileStorage::ProfileEntries(), ProfileStorage::PlainEntries()};
    if (!current.profile.empty() || !current.plain.empty()) {
        const std::string keep = FreshName(ProfileStorage::Folder(), kKeptPrefix);
        // Without a kept copy the import stops here, before the stores are replaced.
        if (!WriteText(keep, BackupToJson(current), error)) {
            errors.push_back(error + "; nothing was imported");
            return false;
        }
        // Set before the replacement, so it names the kept file even if the next step fails.
        result.kept = keep;
    }
    if (!ProfileStorage::ReplaceAll(backup.profile, backup.plain, error)) {
        errors.push_back("the import failed, the save is unchanged: " + error);
        return false;
    }
    result.profileKeys = backup.profile.size();
    result.plainKeys = backup.plain.size();
    return true;
}

std::string BackupFolder() { return ProfileStorage::Folder() + "/backups"; }

bool ExportToBackupFolder(std::string& path, std::string& error) {
    const std::string folder = BackupFolder();
    // EEXIST is the normal case from the second export on.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    // EEXIST also comes back for a plain file or a link of that name; the status does not follow
    // links, so both are refused.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        error = folder + " is not a folder";
        return false;
    }
    // The name is set before the write, so it means something to the caller only when the result
    // is true.
    path = FreshName(folder, kExportPrefix);
    return Export(path, error);
}

SaveSummary Summarize(const std::vector<PrefEntry>& profile) {
    SaveSummary s;
    for (const PrefEntry& e : profile) {
        // The type is compared before the value is read, and a missing key leaves the amount at 0.
        if (e.value.type == PrefType::Int && e.key == keys::kMoney) s.money = e.value.i;
        if (e.value.type == PrefType::Int && e.key == keys::kGold) s.gold = e.value.i;
    }
    // The whole key must equal a roster name: "ZR3" holding "Unlocked" counts as a car, while
    // "ZR3Rim2" holding the same word is a part and does not.
    for (const RosterCar& car : CarRoster::Game().Cars())
        for (const PrefEntry& e : profile)
            if (e.key == car.CarName && e.value.type == PrefType::String && e.value.s == keys::kUnlocked) ++s.cars;
    return s;
}

SaveSummary CurrentSummary() { return Summarize(ProfileStorage::ProfileEntries()); }

std::vector<BackupFile> ListBackups(size_t limit) {
    std::vector<std::pair<fs::file_time_type, BackupFile>> found;
    Collect(BackupFolder(), kExportPrefix, false, found);
    Collect(ProfileStorage::Folder(), kKeptPrefix, true, found);
    // Newest first by modification time; equal times fall back to the name in descending order, so
    // the order stays the same from call to call.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.name > b.second.name;
    });
    std::vector<BackupFile> out;
    for (auto& [time, file] : found) {
        // The limit counts accepted files, so an unreadable one does not use up a place, and older
        // files are not read once the list is full.
        if (out.size() >= limit) break;
        std::string text, error;
        ProfileBackup backup;
        std::vector<std::string> errors;
        // Only files that would import are offered.
        if (!ReadText(file.path, text, error) || !BackupFromJson(text, file.path, CheckEntry, backup, errors)) continue;
        file.summary = Summarize(backup.profile);
        out.push_back(std::move(file));
    }
    return out;
}

}  // namespace sl::savebackup
