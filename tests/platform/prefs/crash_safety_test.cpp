#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sl {
namespace {

// How the child game saves: every frame waiting for the disk, or handing frames to the background writer
// as the frame loop does and waiting only every `syncEvery`-th frame; `pauses` makes that frame a pause
// (the whole profile stamped and its progress recorded).
struct SaveRhythm {
    const char* name;
    int syncEvery;
    bool pauses = false;
};

// The child plays "frames" as fast as it can: each frame bumps a counter and two keys that must always
// move together; after each frame that waited for the disk it reports the committed value on the pipe.
[[noreturn]] void RunCountingGame(const std::string& folder, int reportFd, int syncEvery, bool pauses = false) {
    std::string error;
    if (ProfileStorage::Open(folder, error) != ProfileStorage::Status::Ok) ::_exit(3);
    for (;;) {
        int n = ProfileStore::GetInt("Counter") + 1;
        ProfileStore::SetInt("Counter", n);
        ProfileStore::SetString("CounterText", std::to_string(n));
        ProfileStore::SetInt("Money", ProfileStore::GetInt("Money") + 10);
        if (n % syncEvery != 0) {
            ProfileStorage::CommitInBackground();
            continue;
        }
        if (!(pauses ? ProfileStorage::CommitForPause() : ProfileStorage::CommitAll())) ::_exit(4);
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(5);
    }
}

// Reads whatever the child reported so far; returns the last committed counter (or `last`).
int DrainReports(int fd, int last) {
    int n;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        if (::read(fd, &n, sizeof n) != sizeof n) break;
        last = n;
    }
    return last;
}

class CrashSafety : public ::testing::TestWithParam<SaveRhythm> {};

TEST_P(CrashSafety, KillingTheGameAtAnyMomentLosesNoCommittedFrame) {
    const int syncEvery = GetParam().syncEvery;
    test::TempFolder folder;
    ProfileStorage::Close();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int lastReported = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunCountingGame(folder.path(), fds[1], syncEvery, GetParam().pauses);
        }
        ::close(fds[1]);
        // Half the kills come at any moment from the start (opening and recovering included), half
        // once the child has committed at least one frame of this round.
        if (round % 2 == 1) {
            int first;
            ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            lastReported = first;
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child stopped by itself, status " << status;
        lastReported = DrainReports(fds[0], lastReported);
        ::close(fds[0]);

        // A kill before the first commit may leave no database yet; anything there must be whole.
        if (std::filesystem::exists(folder.File("profile.db"))) {
            test::RawDb raw(folder.File("profile.db"));
            ASSERT_EQ(raw.Text("PRAGMA integrity_check"), "ok") << "round " << round;
        }
        Log::ClearSink();
        std::string error;
        ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
        EXPECT_FALSE(Log::Contains("moved to")) << "round " << round;
        EXPECT_FALSE(Log::Contains("failed verification")) << "round " << round;
        // Whenever the kill came, the record of the progress is never ahead of the file.
        EXPECT_FALSE(Log::Contains("rolled back")) << "round " << round;
        const int counter = ProfileStore::GetInt("Counter");
        // At least every reported commit; at most up to the next waiting frame (committed, killed before
        // it was reported). A kill while the writer is mid-commit loses only frames not yet waited for.
        EXPECT_GE(counter, lastReported) << "round " << round;
        EXPECT_LE(counter, lastReported + syncEvery) << "round " << round;
        // One frame's writes land together.
        EXPECT_EQ(ProfileStore::GetString("CounterText"), counter ? std::to_string(counter) : "");
        EXPECT_EQ(ProfileStore::GetInt("Money"), counter * 10);
        lastReported = counter;
        ProfileStorage::Close();
    }
    RecordProperty("committed_frames", lastReported);
    EXPECT_GE(lastReported, 25) << "the child barely ran; the test proved little";
}

INSTANTIATE_TEST_SUITE_P(Rhythms, CrashSafety,
                         ::testing::Values(SaveRhythm{"EveryFrameWaits", 1}, SaveRhythm{"BackgroundWriter", 4},
                                           SaveRhythm{"PausingGame", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl

namespace sl {
namespace {

// A kill during the very first start (the files being made) leaves nothing the next start takes for
// damage, and no file of the save is ever readable by others.
TEST(CrashSafety, KillingTheFirstStartLeavesNothingDamagedOrOpen) {
    ProfileStorage::Close();
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    for (int round = 0; round < 40; ++round) {
        test::TempFolder folder;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunCountingGame(folder.path(), -1, 1 << 30);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            struct stat st {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 077, 0u) << "round " << round << ": " << entry.path() << " is open to others";
        }
        Log::ClearSink();
        std::string error;
        ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
        EXPECT_FALSE(Log::Contains("moved to")) << "round " << round;
        EXPECT_FALSE(Log::Contains("was empty")) << "round " << round;
        ProfileStorage::Close();
    }
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

std::vector<PrefEntry> ImportedProfile(int keys) {
    std::vector<PrefEntry> e;
    for (int i = 0; i < keys; ++i) e.push_back({"Car" + std::to_string(i) + "Rim", PrefValue::String("Unlocked")});
    e.push_back({"Money", PrefValue::Int(777)});
    return e;
}

// An import is all or nothing across both stores, whenever the game is killed during it.
TEST(CrashSafety, KillingAnImportLeavesTheOldSaveOrTheNewOneWhole) {
    ProfileStorage::Close();
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        test::TempFolder folder;
        {
            std::string error;
            ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
            ProfileStore::SetInt("Money", 5);
            PlainPrefs::SetString("PhysicsType", "Old");
            ProfileStorage::Close();
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            std::string error;
            if (ProfileStorage::Open(folder.path(), error) != ProfileStorage::Status::Ok) ::_exit(3);
            char go = 1;
            if (::write(fds[1], &go, 1) != 1) ::_exit(5);
            std::vector<PrefEntry> plain{{"PhysicsType", PrefValue::String("New")}};
            ProfileStorage::ReplaceAll(ImportedProfile(3000), plain, error);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char go;
        ASSERT_EQ(::read(fds[0], &go, 1), 1);
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        std::string error;
        ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
        const bool isNew = PlainPrefs::GetString("PhysicsType") == "New";
        if (isNew) {
            ++sawNew;
            EXPECT_EQ(ProfileStore::GetInt("Money"), 777)
                << "round " << round << ": the plain store alone was imported";
            EXPECT_EQ(ProfileStorage::ProfileEntries().size(), 3001u) << "round " << round;
        } else {
            ++sawOld;
            EXPECT_EQ(PlainPrefs::GetString("PhysicsType"), "Old") << "round " << round;
            EXPECT_EQ(ProfileStore::GetInt("Money"), 5) << "round " << round << ": the profile alone was imported";
            EXPECT_EQ(ProfileStorage::ProfileEntries().size(), 1u) << "round " << round;
        }
        ProfileStorage::Close();
        EXPECT_FALSE(std::filesystem::exists(folder.File("import.pending"))) << "round " << round;
    }
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
}

}  // namespace
}  // namespace sl
