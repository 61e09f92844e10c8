/*
 * Exercises save persistence against real folders on disk: values go in through ProfileStore and
 * PlainPrefs, ProfileStorage commits or closes, and a reopen of the same folder shows what
 * survived. Where the stores' own answers would not prove enough, RawDb or the raw file bytes show
 * what reached the disk. One test swaps the profile's backend for FlakyBackend to control when
 * writes fail. The SaveFormats tests change the format number or bring in fixture files to see how
 * saves of another format are opened, refused or upgraded.
 */
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/prefs/database_backend.h"
#include "platform/prefs/pref_slot.h"
#include "platform/prefs/prefs_system.h"

#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sl {
namespace {

using test::ProfileFolderTest;
using test::RawDb;

class Persistence : public ProfileFolderTest {};

TEST_F(Persistence, ANewFolderStartsWithEveryKeyAbsent) {
    Open();
    for (const char* currency : {"Money", "Gold", "Token", "ModPoints"}) {
        // An absent int key reads as 0, just like a stored zero, so only HasKey can tell the two
        // apart.
        EXPECT_FALSE(ProfileStore::HasKey(currency));
        EXPECT_EQ(ProfileStore::GetInt(currency), 0);
    }
    EXPECT_FALSE(ProfileStore::HasKey("Welcome"));
    EXPECT_FALSE(ProfileStore::HasKey("FirstRun"));
    EXPECT_FALSE(PlainPrefs::HasKey("PhysicsType"));
    // Shows that Open attached the folder; the fixture leaves both stores in memory beforehand.
    EXPECT_FALSE(ProfileStore::IsInMemory());
}

TEST_F(Persistence, EveryTypeSurvivesARestartInItsOwnStore) {
    Open();
    // The lowest 32-bit int is built by subtraction because 2147483648 itself does not fit an int
    // literal.
    ProfileStore::SetInt("Money", -2147483647 - 1);
    // Zero is also what a missing key reads as, so after the restart this one is checked with
    // HasKey. The empty EmailID is checked the same way.
    ProfileStore::SetInt("CurrentMission", 0);
    // This fraction has no exact binary form, and it is compared with EXPECT_EQ below, so a save
    // that rounded it to a few digits would fail.
    ProfileStore::SetFloat("SliderVal", 0.3333333f);
    ProfileStore::SetString("Username", "R\xC3\xA9mi \xE2\x9C\x93");
    ProfileStore::SetString("EmailID", "");
    PlainPrefs::SetString("PhysicsType", "Arcade");
    PlainPrefs::SetInt("PauseAd", 1);
    ProfileStorage::CommitAll();
    Reopen();
    EXPECT_EQ(ProfileStore::GetInt("Money"), -2147483647 - 1);
    EXPECT_TRUE(ProfileStore::HasKey("CurrentMission"));
    EXPECT_EQ(ProfileStore::GetFloat("SliderVal"), 0.3333333f);
    EXPECT_EQ(ProfileStore::GetString("Username"), "R\xC3\xA9mi \xE2\x9C\x93");
    EXPECT_TRUE(ProfileStore::HasKey("EmailID"));
    EXPECT_EQ(PlainPrefs::GetString("PhysicsType"), "Arcade");
    EXPECT_EQ(PlainPrefs::GetInt("PauseAd"), 1);
    // A key lives only in the store it was written to: neither store may show the other's key
    // after the restart.
    EXPECT_FALSE(ProfileStore::HasKey("PhysicsType"));
    EXPECT_FALSE(PlainPrefs::HasKey("Money"));
    // The type a key holds is kept across runs too.
    ProfileStore::SetString("Money", "rich");
    // The string write to an int key changes nothing: the old number still reads back.
    EXPECT_EQ(ProfileStore::GetInt("Money"), -2147483647 - 1);
}

TEST_F(Persistence, ClosingCommitsWhatIsPending) {
    Open();
    ProfileStore::SetInt("Gold", 7);
    Reopen();  // no explicit commit: quitting the game closes the folder
    EXPECT_EQ(ProfileStore::GetInt("Gold"), 7);
}

// A component that spends money and stores the goods in one handler, and writes a key when paused.
class Shop : public Component {
public:
    void Update() override {
        // The flag is a one-shot: it is cleared before the purchase, so each time the test sets
        // it, exactly one later frame buys.
        if (!buy) return;
        buy = false;
        // Both writes happen within one Update, so no frame ends between receiving the goods and
        // paying for them.
        ProfileStore::SetString("ZR3Rim2", "Unlocked");
        ProfileStore::SetInt("ModPoints", ProfileStore::GetInt("ModPoints") - 40);
    }
    void OnAppPause(bool paused) override {
        if (paused) ProfileStore::SetString("PausedAt", "Garage");
    }
    bool buy = false;
};

TEST_F(Persistence, TheFrameLoopCommitsAtTheEndOfEachFrameAndOnPause) {
    Open();
    ProfileStore::SetInt("ModPoints", 100);
    // Puts the starting balance on disk first, so the row count taken below starts from a known
    // state.
    ProfileStorage::CommitAll();
    Engine engine;
    PrefsSystem prefs;
    engine.AddSystem(&prefs);
    Shop* shop = engine.CreateObject("Shop")->AddComponent<Shop>();
    engine.Frame(1 / 60.f);
    // A second connection sees only committed rows, so the counts below measure what is on disk
    // and not what the store holds in memory.
    RawDb raw(folder.File("profile.db"));
    const int before = raw.Int("SELECT count(*) FROM sealed");
    EXPECT_EQ(before, 1);

    shop->buy = true;
    engine.Frame(1 / 60.f);
    // The frame hands both writes of the purchase to the writer, which commits them together.
    ProfileStorage::CommitAll();
    // ModPoints overwrites its own row and ZR3Rim2 adds one, so the count goes from 1 to 2.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sealed"), 2);

    // No CommitAll follows here: the PausedAt row must be on disk by the time AppPause returns,
    // since a paused game may be killed without another frame.
    engine.AppPause(true);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sealed"), 3);
    Reopen();
    EXPECT_EQ(ProfileStore::GetString("ZR3Rim2"), "Unlocked");
    // 100 at the start less the 40 spent in the single purchase.
    EXPECT_EQ(ProfileStore::GetInt("ModPoints"), 60);
    EXPECT_EQ(ProfileStore::GetString("PausedAt"), "Garage");
}

TEST_F(Persistence, TheDiskFormIsWriteAheadWithFullSync) {
    Open();
    ProfileStore::SetInt("Money", 1);
    ProfileStorage::CommitAll();
    for (const char* file : {"profile.db", "plain.db"}) {
        RawDb raw(folder.File(file));
        // The write-ahead mode is recorded in the database file, so a separate connection reports
        // it too.
        EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal") << file;
    }
    struct stat st {};
    // An assertion rather than an expectation, because st holds only zeros if the call fails.
    ASSERT_EQ(::stat(folder.File("profile.secret").c_str(), &st), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Persistence, TheProfileFileRevealsNoKeyNameOrValue) {
    Open();
    ProfileStore::SetString("Username", "NightRiderXYZ");
    ProfileStore::SetInt("Money", 987654321);
    PlainPrefs::SetString("PhysicsType", "Arcade");
    // Closing commits the pending writes; searching earlier could pass simply because the values
    // had not been written yet.
    ProfileStorage::Close();
    // Committed pages can still sit in the write-ahead log, so it is searched as well. ReadFile
    // gives an empty string if that file is gone.
    std::string bytes = test::ReadFile(folder.File("profile.db")) + test::ReadFile(folder.File("profile.db-wal"));
    for (std::string needle : {"Username", "NightRiderXYZ", "Money", "987654321"})
        EXPECT_EQ(bytes.find(needle), std::string::npos) << needle;
    const int32_t money = 987654321;
    // The digits were searched for as text above; this looks for the same number as the four bytes
    // it occupies in memory.
    EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(&money), 4)), std::string::npos);
    // The plain store is meant to be readable.
    RawDb plain(folder.File("plain.db"));
    EXPECT_EQ(plain.Text("SELECT value FROM prefs WHERE key = 'PhysicsType'"), "Arcade");
}

TEST_F(Persistence, ASecondGameOnTheSameFolderIsRefusedNamingTheFolder) {
    // The child reports through ready[1] and the parent listens on ready[0].
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before either process has opened the folder, so the child takes it as a
    // separate game would.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        // The child makes no test assertions, as a failure there would not reach the parent's
        // results; it sends one byte with the outcome and then holds the folder until killed.
        bool ok = ProfileStorage::Open(folder.path(), error) == ProfileStorage::Status::Ok;
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has finished its attempt, so the parent's own Open cannot run first
    // and no sleep is needed.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::string error;
    // A folder in use has its own status, Busy, distinct from the Failed of an unusable path.
    EXPECT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Busy);
    EXPECT_NE(error.find(folder.path()), std::string::npos) << error;
    EXPECT_NE(error.find("already"), std::string::npos) << error;
    // A refused Open leaves the store working in memory, not half attached to the folder.
    EXPECT_TRUE(ProfileStore::IsInMemory());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Once that game is gone the folder opens.
    EXPECT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
}

TEST_F(Persistence, AFolderThatCannotBeUsedFailsWithTheReason) {
    // A regular file stands where the folder should be.
    test::WriteFile(folder.File("notafolder"), "x");
    std::string error;
    EXPECT_EQ(ProfileStorage::Open(folder.File("notafolder"), error), ProfileStorage::Status::Failed);
    EXPECT_NE(error.find("notafolder"), std::string::npos) << error;
    EXPECT_EQ(ProfileStorage::Open("", error), ProfileStorage::Status::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(ProfileStore::IsInMemory());
}

TEST_F(Persistence, LeftoversWithoutADatabaseDoNotStopANewProfile) {
    test::WriteFile(folder.File("profile.secret"), "garbage");
    // A write-ahead log belongs to one particular database, so an orphaned one must not be left
    // beside the new profile.db.
    test::WriteFile(folder.File("profile.db-wal"), std::string(4096, 'w'));
    Open();
    // Leftovers are renamed, not deleted; the name continues after this prefix, so only its
    // beginning is matched.
    EXPECT_TRUE(folder.HasNameStartingWith("profile.secret.broken-"));
    EXPECT_TRUE(folder.HasNameStartingWith("profile.db-wal.broken-"));
    // The new profile must also be able to save and reload, which needs a usable secret in place
    // of the garbage one.
    ProfileStore::SetInt("Money", 3);
    Reopen();
    EXPECT_EQ(ProfileStore::GetInt("Money"), 3);
}

TEST_F(Persistence, NestedFoldersAreCreated) {
    std::string error;
    // None of these levels exist yet. The trailing slash is dropped from the name that Folder
    // reports.
    ASSERT_EQ(ProfileStorage::Open(folder.File("a/b/shiftlight/"), error), ProfileStorage::Status::Ok) << error;
    EXPECT_EQ(ProfileStorage::Folder(), folder.File("a/b/shiftlight"));
    EXPECT_TRUE(std::filesystem::exists(folder.File("a/b/shiftlight/profile.db")));
}

TEST(ProfileFolderDefault, FollowsTheDataHomeRules) {
    // A null pointer means the variable is unset, while "" means it is set but empty; both are
    // cases of their own.
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins, with or without a trailing slash. A relative, empty or unset
    // one falls back to HOME, and with neither variable the result is empty.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/shiftlight"},
        {"/data/me/", "/home/me", "/data/me/shiftlight"},
        {"relative/dir", "/home/me", "/home/me/.local/share/shiftlight"},
        {nullptr, "/home/me", "/home/me/.local/share/shiftlight"},
        {"", "/home/me", "/home/me/.local/share/shiftlight"},
        {nullptr, nullptr, ""},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The text is copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve only to tell set from unset.
    std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(ProfileStorage::DefaultFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset is unset again rather than left empty, so later tests see the
    // environment as it was.
    oldXdg ? ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

// A disk that refuses writes for a while: nothing the game wrote meanwhile may be lost.
// The writer calls it from its own thread.
class FlakyBackend : public PrefBackend {
public:
    // Large enough to fail for the whole test until it is lowered. Atomic because the test changes
    // it while the writer thread reads it.
    std::atomic<int> failuresLeft{1 << 30};
    std::vector<PrefEntry> written;
    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override {
        if (failuresLeft > 0) {
            --failuresLeft;
            // This text and the name from Describe both appear in the log lines the test looks
            // for.
            error = "disk full";
            return false;
        }
        // Appends across commits, so an entry written twice would show up as an extra element.
        written.insert(written.end(), entries.begin(), entries.end());
        return true;
    }
    bool ReplaceAll(const std::vector<PrefEntry>&, std::string&) override { return false; }
    std::string Describe() const override { return "flaky.db"; }
};

TEST_F(Persistence, AFailingCommitKeepsTheWritesAndRetries) {
    PrefSlot& slot = ProfileSlot();
    auto flaky = std::make_unique<FlakyBackend>();
    // Taken before the move: the slot then owns the backend, and this pointer is only for steering
    // and inspecting it while attached.
    FlakyBackend* disk = flaky.get();
    slot.Attach(std::move(flaky));
    ProfileStore::SetInt("Money", 10);
    // The commit reports the failure, but Money stays queued for the next attempt.
    EXPECT_FALSE(ProfileStorage::CommitAll());
    ProfileStore::SetInt("Gold", 2);
    EXPECT_FALSE(ProfileStorage::CommitAll());
    EXPECT_EQ(Log::Count("cannot save to flaky.db: disk full"), 1);  // said once, not every frame
    disk->failuresLeft = 0;
    EXPECT_TRUE(ProfileStorage::CommitAll());
    // After two failed commits each key arrives once, in the order it was first set.
    ASSERT_EQ(disk->written.size(), 2u);
    EXPECT_EQ(disk->written[0].key, "Money");
    EXPECT_EQ(disk->written[1].key, "Gold");
    EXPECT_TRUE(Log::Contains("saving works again"));

    // A disk still failing when the game closes: the loss is said plainly, not passed over.
    disk->failuresLeft = 100;
    ProfileStore::SetInt("Token", 4);
    // Detaches the failing backend while Token is still unsaved, which gives the count of 1 in the
    // message.
    ProfileStore::UseInMemory();
    EXPECT_TRUE(Log::Contains("1 changes could not be saved to flaky.db before it was closed"));
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

class SaveFormats : public test::ProfileFolderTest {};

// An older build meeting a newer build's save must not take it for damage: the player's progress would
// be moved aside for a fresh profile. It refuses, names the format, and leaves the files alone.
TEST_F(SaveFormats, ASaveFromANewerBuildIsRefusedAndLeftInPlace) {
    // Each file in turn carries the newer format number, so either one alone must be enough to
    // refuse the folder.
    for (const char* file : {"profile.db", "plain.db"}) {
        Open();
        ProfileStore::SetInt("Money", 4200);
        ProfileStorage::Close();
        {
            test::RawDb raw(folder.File(file));
            // user_version is an integer SQLite keeps in the file header for the application's
            // use; here it holds the save format.
            ASSERT_TRUE(raw.Exec("PRAGMA user_version=3"));
        }
        std::string error;
        EXPECT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Failed) << file;
        EXPECT_NE(error.find(std::string(file) +
                             " was saved by a newer Shiftlight (save format 3; this build reads format 2)"),
                  std::string::npos)
            << error;
        // The readers of the profile tool refuse it too rather than misread it.
        EXPECT_EQ(ProfileStorage::OpenForReading(folder.path(), error), ProfileStorage::Status::Failed) << file;
        EXPECT_NE(error.find("save format 3; this build reads format 2"), std::string::npos) << error;
        // Nothing may have been renamed by either refused attempt.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        {
            test::RawDb raw(folder.File(file));
            // Restores the current format number, which lets this pass read the value back and the
            // next pass open the folder.
            ASSERT_TRUE(raw.Exec("PRAGMA user_version=2"));
        }
        Open();
        EXPECT_EQ(ProfileStore::GetInt("Money"), 4200) << file;
        ProfileStorage::Close();
    }
}

// A save of the first format (made by the build before commit counters, kept in the fixtures) opens,
// is upgraded in place, and reads every value as it was; an old copy of it put back afterwards is older
// than the progress recorded since.
TEST_F(SaveFormats, AFirstFormatSaveIsUpgradedWithEveryValueKept) {
    // The secret comes along because the sealed rows cannot be read without it.
    for (const char* name : {"profile.db", "profile.secret", "plain.db"})
        std::filesystem::copy_file(std::string(SL_PREFS_FIXTURES) + "/format1/" + name, folder.File(name));
    // Listed in key order, since the comparison goes by index. Zero, an empty string, a negative
    // number and the largest int are included as edge values.
    const std::vector<PrefEntry> profile = {
        {"CurrentMission", PrefValue::Int(0)},
        {"EmailID", PrefValue::String("")},
        {"Gold", PrefValue::Int(-12)},
        {"Money", PrefValue::Int(2147483647)},
        {"SliderVal", PrefValue::Float(0.1f)},
        {"StoryLongNote", PrefValue::String("a string long enough to need a second padding block of the seal")},
        {"Username", PrefValue::String("V\xC3\xABx \xE2\x80\x94 \xE9\x80\x9F\xE3\x81\x84")},
        {"ZR3", PrefValue::String("Unlocked")},
    };
    const std::vector<PrefEntry> plain = {{"PauseAd", PrefValue::Int(1)}, {"PhysicsType", PrefValue::String("Arcade")}};
    auto expectAll = [&](const char* when) {
        SCOPED_TRACE(when);
        auto same = [](const std::vector<PrefEntry>& got, const std::vector<PrefEntry>& want) {
            // Stops before the loop if the sizes differ, which would otherwise index past the end
            // of got.
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].key, want[i].key);
                EXPECT_TRUE(got[i].value == want[i].value) << want[i].key << ": " << got[i].value.ToString();
            }
        };
        same(ProfileStorage::ProfileEntries(), profile);
        same(ProfileStorage::PlainEntries(), plain);
    };
    Open();
    expectAll("first start");
    EXPECT_TRUE(Log::Contains("save format 1 upgraded to 2, 8 entries kept"));
    EXPECT_FALSE(Log::Contains("failed verification"));
    for (const char* name : {"profile.db", "plain.db"}) {
        test::RawDb raw(folder.File(name));
        EXPECT_EQ(raw.Int("PRAGMA user_version"), 2) << name;
    }
    // Drops the first start's messages, so the checks below speak only for the restart, which must
    // find nothing left to upgrade.
    Log::ClearSink();
    Reopen();
    expectAll("after a restart");
    EXPECT_FALSE(Log::Contains("upgraded"));
    EXPECT_FALSE(Log::Contains("failed verification"));
    ProfileStorage::Close();

    // Only profile.db goes back; the progress recorded beside it stays and shows that this copy is
    // older.
    std::filesystem::copy_file(std::string(SL_PREFS_FIXTURES) + "/format1/profile.db", folder.File("profile.db"),
                               std::filesystem::copy_options::overwrite_existing);
    Log::ClearSink();
    Open();
    EXPECT_TRUE(Log::Contains("profile.db was rolled back"));
    EXPECT_TRUE(folder.HasNameStartingWith("profile.db.broken-"));
    // The old file was moved aside whole, so the player starts with a new, empty profile.
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
}

// A disk too full to open the save for writing lets it be read in its old format; the first commit that
// finds room upgrades it before writing, so no row of the new form ever lands in a first-format file.
TEST_F(SaveFormats, AFirstFormatSaveOpenedForReadingIsUpgradedAtItsFirstCommit) {
    for (const char* name : {"profile.db", "profile.secret", "plain.db"})
        std::filesystem::copy_file(std::string(SL_PREFS_FIXTURES) + "/format1/" + name, folder.File(name));
    std::string error;
    ProfileSeal seal;
    // Loaded confirms that the fixture's own secret was read; a newly created one could not open
    // its rows.
    ASSERT_EQ(ProfileSeal::LoadOrCreate(folder.File("profile.secret"), false, seal, error),
              ProfileSeal::LoadResult::Loaded);
    std::unique_ptr<PrefsDatabase> db;
    ASSERT_EQ(PrefsDatabase::OpenForReading(folder.File("profile.db"), PrefsDatabase::Layout::Sealed, db, error),
              PrefsDatabase::OpenResult::Ok)
        << error;
    {
        // The scope ends the backend, and the database it took over, before other connections open
        // the file.
        SealedBackend backend(std::move(db), seal, folder.File("profile.counter"), false, 0, 0);
        EXPECT_FALSE(backend.Writable());
        // The backend is not writable beforehand, yet this commit succeeds: it gains write access
        // and upgrades the file on the way.
        ASSERT_TRUE(backend.Write({{"Money", PrefValue::Int(7)}}, error)) << error;
    }
    test::RawDb raw(folder.File("profile.db"));
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 2);
    Open();
    EXPECT_EQ(ProfileStore::GetInt("Money"), 7);
    EXPECT_EQ(ProfileStore::GetInt("Gold"), -12);
    EXPECT_EQ(ProfileStore::GetString("ZR3"), "Unlocked");
    // Money was replaced, not added: the fixture's eight entries are still eight, and the
    // untouched ones survived the upgrade.
    EXPECT_EQ(ProfileStorage::ProfileEntries().size(), 8u);
    EXPECT_FALSE(Log::Contains("failed verification"));
    EXPECT_FALSE(Log::Contains("rolled back"));
}

}  // namespace
}  // namespace sl
