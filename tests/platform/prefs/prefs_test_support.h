/*
 * Gives the preference tests a disposable profile folder, plain file access and a direct SQLite
 * view of the save files. ProfileFolderTest puts the process-wide stores into a known in-memory
 * state before each test, and Open then attaches them to the folder. Tests can prepare files
 * before Open, or close the storage and alter them before reopening. Id, GetBox and SetBox work
 * together to find a key's sealed row and read or replace it without going through the store.
 */
#pragma once

#include "platform/core/log.h"
#include "platform/prefs/profile_seal.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sl::test {

// A fresh profile folder under /tmp, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "shiftlight-prefs-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer and creates the folder, so each instance gets
        // its own name.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }
    bool HasNameStartingWith(const std::string& prefix) const {
        // A match at position 0 means the name starts with the prefix, so "profile.db.broken-"
        // finds a file whatever follows it.
        for (const auto& n : Names())
            if (n.rfind(prefix, 0) == 0) return true;
        return false;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Replaces the whole content and creates the file if needed; binary mode keeps the bytes
    // exact.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A separate SQLite connection to one of the store's files, as an outsider would open it.
class RawDb {
public:
    // Without the create flag a missing file is not made; it shows up later as false from Exec or
    // -1 from Int.
    explicit RawDb(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawDb() { sqlite3_close_v2(db_); }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    int Int(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        // Returned when the SQL fails or gives no row; otherwise the first column of the first row
        // is.
        int v = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string v;
        // The null check matters because a std::string cannot be built from a null pointer; SQL
        // errors, no row and NULL all give an empty string.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    }
    std::vector<std::string> Blobs(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
                // SQLite returns a null pointer for an empty blob, so "" stands in with length 0.
                out.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            }
        }
        sqlite3_finalize(st);
        return out;
    }
    // Still owned by RawDb, so callers must not close it.
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The sealed value stored under one row id of profile.db, and writing one over it.
inline std::string GetBox(RawDb& raw, const std::string& id) {
    sqlite3_stmt* st = nullptr;
    std::string box;
    sqlite3_prepare_v2(raw.handle(), "SELECT box FROM sealed WHERE id = ?1", -1, &st, nullptr);
    // Bound as a blob with its length, since a row id may hold any bytes, zero included.
    sqlite3_bind_blob(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    // An unknown id leaves the box empty.
    if (sqlite3_step(st) == SQLITE_ROW)
        box.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
    return box;
}

inline void SetBox(RawDb& raw, const std::string& id, const std::string& box) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.handle(), "UPDATE sealed SET box = ?2 WHERE id = ?1", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, box.data(), static_cast<int>(box.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    // An UPDATE that matches no row still ends with SQLITE_DONE, so only the change count proves
    // that the box was replaced.
    ASSERT_EQ(sqlite3_changes(raw.handle()), 1);
    sqlite3_finalize(st);
}

// Opens the folder for the test and closes it (committing) at the end, leaving both stores in memory.
class ProfileFolderTest : public ::testing::Test {
protected:
    // The stores outlive a single test, so whatever an earlier one left attached is dropped. The
    // folder is not opened here, which leaves room to place files in it first.
    void SetUp() override {
        ProfileStorage::Close();
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        Log::ClearSink();
    }
    // Runs before the folder member is destroyed, so the files are closed before they are deleted.
    void TearDown() override { ProfileStorage::Close(); }

    void Open() {
        std::string error;
        // A failed assertion here ends only Open; the calling test carries on.
        ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
    }
    void Reopen() {
        // Closing first commits and lets go of the folder, as quitting and restarting the game
        // would.
        ProfileStorage::Close();
        Open();
    }
    // The row id profile.db keeps a key under, worked out with the folder's secret.
    std::string Id(const std::string& key) {
        ProfileSeal seal;
        std::string error;
        // Expects an existing secret, so the folder must have been opened once before a key's id
        // is asked for.
        EXPECT_EQ(ProfileSeal::LoadOrCreate(folder.File("profile.secret"), false, seal, error),
                  ProfileSeal::LoadResult::Loaded);
        return seal.KeyId(key);
    }

    TempFolder folder;
};

}  // namespace sl::test
