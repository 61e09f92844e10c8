#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sl {
namespace {

// The child plays "frames" as fast as it can: each frame bumps a counter and two keys that must always
// move together, commits, and only then reports the committed value on the pipe.
[[noreturn]] void RunCountingGame(const std::string& folder, int reportFd) {
    std::string error;
    if (ProfileStorage::Open(folder, error) != ProfileStorage::Status::Ok) ::_exit(3);
    for (;;) {
        int n = ProfileStore::GetInt("Counter") + 1;
        ProfileStore::SetInt("Counter", n);
        ProfileStore::SetString("CounterText", std::to_string(n));
        ProfileStore::SetInt("Money", ProfileStore::GetInt("Money") + 10);
        if (!ProfileStorage::CommitAll()) ::_exit(4);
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

TEST(CrashSafety, KillingTheGameAtAnyMomentLosesNoCommittedFrame) {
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
            RunCountingGame(folder.path(), fds[1]);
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
        const int counter = ProfileStore::GetInt("Counter");
        // At least every reported commit; at most one more (committed, killed before it was reported).
        EXPECT_GE(counter, lastReported) << "round " << round;
        EXPECT_LE(counter, lastReported + 1) << "round " << round;
        // One frame's writes land together.
        EXPECT_EQ(ProfileStore::GetString("CounterText"), counter ? std::to_string(counter) : "");
        EXPECT_EQ(ProfileStore::GetInt("Money"), counter * 10);
        lastReported = counter;
        ProfileStorage::Close();
    }
    RecordProperty("committed_frames", lastReported);
    EXPECT_GE(lastReported, 25) << "the child barely ran; the test proved little";
}

}  // namespace
}  // namespace sl
