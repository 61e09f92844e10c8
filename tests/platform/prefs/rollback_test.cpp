#include "platform/prefs/profile_backup.h"

#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace sl {
namespace {

using test::RawDb;

constexpr const char* kSaveFiles[] = {"profile.db", "profile.counter"};

// A player with 100 cash closes the game (the "old" save is copied aside with its export), plays on,
// spends down to 5 and closes again.
class Rollback : public test::ProfileFolderTest {
protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
        Open();
        ProfileStore::SetInt("Money", 100);
        ProfileStore::SetInt("Gold", 7);
        ProfileStore::SetString("Username", "Vex");
        oldExport = {ProfileStorage::ProfileEntries(), ProfileStorage::PlainEntries()};
        ProfileStorage::Close();
        for (const char* name : kSaveFiles) old[name] = test::ReadFile(folder.File(name));
        Open();
        ProfileStore::SetInt("Money", 5);
        ProfileStore::SetInt("Gold", 8);
        ProfileStorage::Close();
        Log::ClearSink();
    }

    // Puts the Money row of the older file into the current one.
    void CopyMoneyRowBack() {
        test::WriteFile(folder.File("older.db"), old["profile.db"]);
        std::string box;
        {
            RawDb older(folder.File("older.db"));
            box = test::GetBox(older, Id("Money"));
        }
        RawDb raw(folder.File("profile.db"));
        test::SetBox(raw, Id("Money"), box);
    }

    std::map<std::string, std::string> old;
    ProfileBackup oldExport;
};

TEST_F(Rollback, AnOlderCopyReadsAsTamperedWhileTheWaysBackToAnOldSaveAreAccepted) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool movedAside;  // the file is kept aside and a new profile starts
        int rolledBack;   // rows reported as rolled back while the file stays
        int money, gold;  // what the next start reads (0: absent)
    };
    const Case cases[] = {
        {"profile.db copied back alone", [this] { test::WriteFile(folder.File("profile.db"), old["profile.db"]); },
         true, 0, 0, 0},
        {"one row copied back from the older file", [this] { CopyMoneyRowBack(); }, false, 1, 0, 8},
        {"progress record deleted", [this] { std::filesystem::remove(folder.File("profile.counter")); }, true, 0, 0, 0},
        {"progress record edited",
         [this] {
             std::string record = test::ReadFile(folder.File("profile.counter"));
             record[8] = static_cast<char>(record[8] - 1);
             test::WriteFile(folder.File("profile.counter"), record);
         },
         true, 0, 0, 0},
        {"profile.db and its record restored together",
         [this] {
             for (const char* name : kSaveFiles) test::WriteFile(folder.File(name), old[name]);
         },
         false, 0, 100, 7},
        {"the old export imported",
         [this] {
             Open();
             std::string error;
             ASSERT_TRUE(ProfileStorage::ReplaceAll(oldExport.profile, oldExport.plain, error)) << error;
             ProfileStorage::Close();
         },
         false, 0, 100, 7},
        {"edited like the profile tool does",
         [this] {
             Open();
             ProfileStore::SetInt("Money", 99999);
             ASSERT_TRUE(ProfileStorage::CommitAll());
             ProfileStorage::Close();
         },
         false, 0, 99999, 8},
        // The last pause's rows are on disk but the kill came before its record was written: the record
        // is one pause behind the file, never ahead of it.
        {"killed between a pause's commit and its record",
         [this] { test::WriteFile(folder.File("profile.counter"), old["profile.counter"]); }, false, 0, 5, 8},
    };
    const std::string db = test::ReadFile(folder.File("profile.db"));
    const std::string record = test::ReadFile(folder.File("profile.counter"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        Log::ClearSink();
        Open();
        EXPECT_EQ(folder.HasNameStartingWith("profile.db.broken-"), c.movedAside);
        EXPECT_EQ(Log::Contains("was rolled back"), c.movedAside);
        EXPECT_EQ(Log::Count("rolled back to an older copy"), c.rolledBack);
        EXPECT_FALSE(Log::Contains("failed verification"));
        EXPECT_EQ(ProfileStore::HasKey("Money"), c.money != 0);
        EXPECT_EQ(ProfileStore::GetInt("Money"), c.money);
        EXPECT_EQ(ProfileStore::GetInt("Gold"), c.gold);
        // The player goes on: what is written now is saved, and the next start is clean.
        ProfileStore::SetInt("Money", 42);
        Log::ClearSink();
        Reopen();
        EXPECT_EQ(ProfileStore::GetInt("Money"), 42);
        EXPECT_FALSE(Log::Contains("rolled back"));
        EXPECT_FALSE(Log::Contains("moved to"));
        ProfileStorage::Close();
        for (const auto& name : folder.Names())
            if (name.find(".broken-") != std::string::npos || name == "older.db")
                std::filesystem::remove(folder.File(name));
        test::WriteFile(folder.File("profile.db"), db);
        test::WriteFile(folder.File("profile.counter"), record);
    }
}

// The profile tool's readers (a save on a read-only disk) apply the same check without moving anything.
TEST_F(Rollback, ReadingOnlyShowsAnOlderRowAsAbsentAndMovesNothing) {
    CopyMoneyRowBack();
    std::string error;
    ASSERT_EQ(ProfileStorage::OpenForReading(folder.path(), error), ProfileStorage::Status::Ok) << error;
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EXPECT_EQ(ProfileStore::GetInt("Gold"), 8);
    EXPECT_EQ(Log::Count("rolled back to an older copy"), 1);
    EXPECT_FALSE(folder.HasNameStartingWith("profile.db.broken-"));
}

}  // namespace
}  // namespace sl
