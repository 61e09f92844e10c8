
/*
 * Damages the closed store files on disk in many ways, then opens them and checks that a key reads
 * either as its stored value or as absent. The fixture writes a known profile and closes it; a
 * test edits the files through RawDb or as plain bytes, calls Open, and counts survivors with
 * CheckNoWrongValue. Loss must also leave a trace in the log. Edits have to happen while the store
 * is closed, and tests that loop over several kinds of damage put the files back between rounds.
 */
#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unistd.h>

namespace sl {
namespace {

using test::RawDb;

// A played profile, closed, so that everything sits in the main database file.
class Tampering : public test::ProfileFolderTest {
protected:
    // The base SetUp runs first because Open needs its folder. Close has to come before any
    // damage: the tests edit profile.db itself, and a leftover write-ahead log could hide those
    // edits or hold data they miss, hence the assertion that it is gone. The log is cleared last
    // so that lines from this setup do not count towards a test.
    void SetUp() override {
        ProfileFolderTest::SetUp();
        Open();
        ProfileStore::SetInt("Money", 15000);
        ProfileStore::SetInt("Gold", 12);
        ProfileStore::SetFloat("SliderVal", 0.75f);
        ProfileStore::SetString("Username", "Vex");
        ProfileStore::SetString("ZR3", "Unlocked");
        PlainPrefs::SetString("PhysicsType", "Arcade");
        ProfileStorage::Close();
        ASSERT_FALSE(std::filesystem::exists(folder.File("profile.db-wal")));
        Log::ClearSink();
    }

    // Every key reads either absent or exactly what was stored: damage never produces another value.
    // Returns how many keys survived.
    int CheckNoWrongValue() {
        int intact = 0;
        // The comparison is worked out by the caller before this lambda runs, but it is ignored
        // for an absent key. A lost Money that reads 0 is therefore accepted, while a present
        // Money that reads anything but 15000 fails. Adding the bool raises the count by one for a
        // match.
        auto check = [&](const char* key, bool same) {
            if (!ProfileStore::HasKey(key)) return;
            EXPECT_TRUE(same) << key;
            intact += same;
        };
        check("Money", ProfileStore::GetInt("Money") == 15000);
        check("Gold", ProfileStore::GetInt("Gold") == 12);
        check("SliderVal", ProfileStore::GetFloat("SliderVal") == 0.75f);
        check("Username", ProfileStore::GetString("Username") == "Vex");
        check("ZR3", ProfileStore::GetString("ZR3") == "Unlocked");
        return intact;
    }
};

using test::GetBox;
using test::SetBox;

// Writes the row straight through SQLite, past the store's own sealing. SQLITE_TRANSIENT makes
// SQLite copy the bytes while binding.
void InsertRow(RawDb& raw, const std::string& id, const std::string& box) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.handle(), "INSERT INTO sealed (id, box) VALUES (?1, ?2)", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, box.data(), static_cast<int>(box.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
}

TEST_F(Tampering, EditedRowsReadAsAbsentWithOneWarningEach) {
    struct Case {
        const char* what;
        std::function<void(RawDb&, const std::string& money)> edit;
        int lost;             // rows expected to fail
        bool orphan = false;  // the bad row sits under an id no key has, so the rewrite cannot replace it
    };
    // A negative offset counts back from the end. With -1 the cast wraps to the largest size_t,
    // and adding box.size() wraps round again to size - 1, the last byte. XOR with 1 changes the
    // byte whatever it held, so the edit can never be a no-op.
    auto flipAt = [](long offset) {
        return [offset](RawDb& raw, const std::string& money) {
            std::string box = GetBox(raw, money);
            size_t at = offset >= 0 ? static_cast<size_t>(offset) : box.size() + static_cast<size_t>(offset);
            box[at] = static_cast<char>(box[at] ^ 0x01);
            SetBox(raw, money, box);
        };
    };
    const Case cases[] = {
        {"format byte", flipAt(0), 1},
        {"nonce", flipAt(7), 1},
        {"sealed value", flipAt(30), 1},
        {"tag", flipAt(-1), 1},
        {"truncated value",
         [](RawDb& raw, const std::string& money) { SetBox(raw, money, GetBox(raw, money).substr(0, 20)); }, 1},
        {"empty value", [](RawDb& raw, const std::string& money) { SetBox(raw, money, ""); }, 1},
        {"renamed row",
         [](RawDb& raw, const std::string& money) {
             // One flipped bit in the fourth byte gives a different id of the same 32-byte length.
             // The box is left untouched, so the row fails purely because it now sits under an id
             // it was not sealed for.
             std::string other = money;
             other[3] = static_cast<char>(other[3] ^ 0x40);
             sqlite3_stmt* st = nullptr;
             sqlite3_prepare_v2(raw.handle(), "UPDATE sealed SET id = ?2 WHERE id = ?1", -1, &st, nullptr);
             sqlite3_bind_blob(st, 1, money.data(), 32, SQLITE_TRANSIENT);
             sqlite3_bind_blob(st, 2, other.data(), 32, SQLITE_TRANSIENT);
             sqlite3_step(st);
             sqlite3_finalize(st);
         },
         1, true},
        {"made-up row",
         [](RawDb& raw, const std::string&) { InsertRow(raw, std::string(32, 'x'), std::string(80, 'y')); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same played profile (the file and its progress record put back
        // together, as a restored backup is).
        for (const char* name : {"profile.db", "profile.counter"})
            std::filesystem::copy_file(folder.File(name), folder.File(std::string("pristine-") + name),
                                       std::filesystem::copy_options::overwrite_existing);
        {
            // The inner block ends the raw connection's life before Open uses the same file.
            RawDb raw(folder.File("profile.db"));
            c.edit(raw, Id("Money"));
        }
        Log::ClearSink();
        Open();
        EXPECT_EQ(Log::Count("failed verification"), c.lost);
        // The made-up row is an extra one, so all five real keys survive it. The other cases hit
        // the Money row and leave four.
        EXPECT_EQ(CheckNoWrongValue(), std::string(c.what) == "made-up row" ? 5 : 4);
        if (std::string(c.what) != "made-up row") {
            EXPECT_FALSE(ProfileStore::HasKey("Money"));
            EXPECT_EQ(ProfileStore::GetInt("Money"), 0);
            // The player's next write replaces the damaged row for good.
            ProfileStore::SetInt("Money", 1);
            // The log is not cleared before this reopen, so the count below covers both opens. A
            // row replaced by the write warned once, on the first open, giving 1. The renamed row
            // is still in the table under its odd id and warns again, giving 2.
            Reopen();
            EXPECT_EQ(ProfileStore::GetInt("Money"), 1);
            // A bad row is kept for support rather than deleted; once rewritten it is gone for good.
            EXPECT_EQ(Log::Count("failed verification"), c.orphan ? 2 * c.lost : c.lost);
        }
        ProfileStorage::Close();
        // Renaming the saved copies over the damaged files also undoes the Money write, so the
        // next case starts with 15000 again.
        for (const char* name : {"profile.db", "profile.counter"})
            std::filesystem::rename(folder.File(std::string("pristine-") + name), folder.File(name));
    }
}

// Both boxes are genuine and unedited, so this passes only if a box is tied to the id it was
// stored under. If it were not, Money would read 12 and Gold 15000.
TEST_F(Tampering, ValuesSwappedBetweenKeysFailOnBoth) {
    {
        RawDb raw(folder.File("profile.db"));
        const std::string money = Id("Money"), gold = Id("Gold");
        const std::string a = GetBox(raw, money), b = GetBox(raw, gold);
        SetBox(raw, money, b);
        SetBox(raw, gold, a);
    }
    Open();
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EXPECT_FALSE(ProfileStore::HasKey("Gold"));
    EXPECT_EQ(Log::Count("failed verification"), 2);
    EXPECT_EQ(CheckNoWrongValue(), 3);
}

TEST_F(Tampering, ATruncatedFileGivesAFreshOrPartialStoreWithALogLine) {
    const std::string original = test::ReadFile(folder.File("profile.db"));
    // The lengths run from an empty file through a bare fragment of its start to a file short of a
    // single byte. How many keys survive is left open; what matters is that fewer than five comes
    // with a log line naming profile.db.
    for (size_t length : {size_t(0), size_t(100), original.size() / 2, original.size() - 1}) {
        SCOPED_TRACE("truncated to " + std::to_string(length));
        test::WriteFile(folder.File("profile.db"), original.substr(0, length));
        Log::ClearSink();
        Open();
        const int intact = CheckNoWrongValue();
        EXPECT_TRUE(intact == 5 || Log::Contains("profile.db")) << "keys were lost without a word";
        ProfileStorage::Close();
        // Files moved aside are deleted so that they do not pile up from one length to the next.
        for (const auto& name : folder.Names())
            if (name.find(".broken-") != std::string::npos) std::filesystem::remove(folder.File(name));
        test::WriteFile(folder.File("profile.db"), original);
    }
}

TEST_F(Tampering, RandomDamageAnywhereNeverCrashesOrLies) {
    const std::string original = test::ReadFile(folder.File("profile.db"));
    // The fixed seed repeats the same damage on every run of a build, so the round number in a
    // failure message is enough to reproduce it.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string damaged = original;
        // The number of flips cycles from 1 to 8: round 0 makes one, round 7 eight, and round 8
        // one again. Every round damages a fresh copy of the original, so damage does not add up.
        const int flips = 1 + round % 8;
        for (int i = 0; i < flips; ++i) {
            size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 1)(rng);
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << (rng() % 8)));
        }
        test::WriteFile(folder.File("profile.db"), damaged);
        Log::ClearSink();
        Open();
        const int intact = CheckNoWrongValue();
        EXPECT_TRUE(intact == 5 || Log::Contains("profile.db")) << "keys were lost without a word";
        ProfileStorage::Close();
        // The -wal and -shm files go as well, because a leftover log from this round could be
        // applied to the database bytes written for the next.
        for (const auto& name : folder.Names())
            if (name.find(".broken-") != std::string::npos || name == "profile.db-wal" || name == "profile.db-shm")
                std::filesystem::remove(folder.File(name));
    }
}

TEST_F(Tampering, ABrokenFileIsMovedAsideAndKept) {
    struct Case {
        const char* what;
        std::function<void(const test::TempFolder&)> damage;
        const char* movedPrefix;
    };
    const Case cases[] = {
        {"not a database",
         [](const test::TempFolder& f) { test::WriteFile(f.File("profile.db"), std::string(5000, 'z')); },
         "profile.db.broken-"},
        {"another program's database",
         [](const test::TempFolder& f) {
             std::filesystem::remove(f.File("profile.db"));
             // This is a valid SQLite file that lacks the store's table, so being readable as a
             // database is not enough for it to be accepted.
             sqlite3* h = nullptr;
             sqlite3_open(f.File("profile.db").c_str(), &h);
             sqlite3_exec(h, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('hi')", nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         "profile.db.broken-"},
        {"secret missing", [](const test::TempFolder& f) { std::filesystem::remove(f.File("profile.secret")); },
         "profile.db.broken-"},
        {"secret damaged", [](const test::TempFolder& f) { test::WriteFile(f.File("profile.secret"), "short"); },
         "profile.secret.broken-"},
        {"plain store not a database",
         [](const test::TempFolder& f) { test::WriteFile(f.File("plain.db"), std::string(3000, 'q')); },
         "plain.db.broken-"},
    };
    // All three files are read before any damage and written back after each case, because a case
    // may remove one and the fresh store overwrites the others.
    const std::string db = test::ReadFile(folder.File("profile.db"));
    const std::string secret = test::ReadFile(folder.File("profile.secret"));
    const std::string plain = test::ReadFile(folder.File("plain.db"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(folder);
        Log::ClearSink();
        Open();
        EXPECT_TRUE(folder.HasNameStartingWith(c.movedPrefix));
        // The logged path is matched up to the prefix, which leaves the rest of the moved file's
        // name open.
        EXPECT_TRUE(Log::Contains("moved to " + folder.File(c.movedPrefix)));
        // A fresh store that works.
        ProfileStore::SetInt("Money", 5);
        PlainPrefs::SetInt("PauseAd", 1);
        Reopen();
        EXPECT_EQ(ProfileStore::GetInt("Money"), 5);
        EXPECT_EQ(PlainPrefs::GetInt("PauseAd"), 1);
        // The log still holds lines from both opens. No row may have been reported, since the
        // fresh store must not carry over rows that it cannot verify.
        EXPECT_FALSE(Log::Contains("failed verification"));
        ProfileStorage::Close();
        for (const auto& name : folder.Names())
            if (name.find(".broken-") != std::string::npos) std::filesystem::remove(folder.File(name));
        test::WriteFile(folder.File("profile.db"), db);
        test::WriteFile(folder.File("profile.secret"), secret);
        test::WriteFile(folder.File("plain.db"), plain);
    }
}

TEST_F(Tampering, APlainRowOfTheWrongShapeReadsAsAbsent) {
    {
        RawDb raw(folder.File("plain.db"));
        // The value stays the text "Arcade" while its type now says int, so the two disagree.
        ASSERT_TRUE(raw.Exec("UPDATE prefs SET type = 'int' WHERE key = 'PhysicsType'"));
        // 99999999999 is far above the 32-bit maximum of 2147483647. The row has to read as absent
        // rather than as a truncated number.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('PauseAd', 'int', 99999999999)"));
    }
    Open();
    EXPECT_FALSE(PlainPrefs::HasKey("PhysicsType"));
    EXPECT_FALSE(PlainPrefs::HasKey("PauseAd"));
    EXPECT_TRUE(Log::Contains("\"PhysicsType\" has a type or value that does not fit"));
    // Damage in plain.db must leave the five sealed keys alone.
    EXPECT_EQ(CheckNoWrongValue(), 5);
}

}  // namespace
}  // namespace sl
