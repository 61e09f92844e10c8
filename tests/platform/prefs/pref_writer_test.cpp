#include "platform/prefs/pref_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace sl {
namespace {

// A disk that holds each commit until the test lets it through, and can refuse commits.
struct GatedBackend final : PrefBackend {
    std::mutex m;
    std::condition_variable cv;
    int open = 0;     // commits allowed to finish
    int entered = 0;  // commits started
    int refuse = 0;   // the next commits that fail
    std::vector<std::vector<PrefEntry>> commits;

    bool Write(const std::vector<PrefEntry>& entries, std::string& error) override {
        std::unique_lock<std::mutex> lock(m);
        ++entered;
        cv.notify_all();
        // Bounded, so a fault in the writer fails the test instead of hanging it.
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return open > 0; })) {
            error = "the test never let this commit through";
            return false;
        }
        --open;
        if (refuse > 0) {
            --refuse;
            error = "disk full";
            return false;
        }
        commits.push_back(entries);
        return true;
    }
    bool ReplaceAll(const std::vector<PrefEntry>&, std::string&) override { return true; }
    std::string Describe() const override { return "gated.db"; }

    void Let(int n) {
        std::lock_guard<std::mutex> lock(m);
        open += n;
        cv.notify_all();
    }
    void WaitEntered(int n) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return entered >= n; });
    }
};

std::vector<PrefEntry> Frame(int money, const char* extraKey = nullptr) {
    std::vector<PrefEntry> e{{"Money", PrefValue::Int(money)}};
    if (extraKey) e.push_back({extraKey, PrefValue::Int(1)});
    return e;
}

TEST(PrefWriter, FramesQueuedBehindASlowCommitKeepOnlyTheNewestValueOfEachKey) {
    auto owned = std::make_unique<GatedBackend>();
    GatedBackend& disk = *owned;
    PrefWriter writer(std::move(owned), "profile");
    writer.Submit(Frame(10));
    disk.WaitEntered(1);  // the first commit is on the disk, held there
    // Frames go on while it is held: nothing here waits for the disk.
    writer.Submit(Frame(20, "Gold"));
    writer.Submit(Frame(30));
    writer.Submit(Frame(40, "Token"));
    EXPECT_EQ(writer.Unwritten(), 4u);  // one in flight, three keys queued
    disk.Let(2);
    EXPECT_TRUE(writer.Flush(30));
    ASSERT_EQ(disk.commits.size(), 2u);
    EXPECT_EQ(disk.commits[0][0].value.i, 10);
    ASSERT_EQ(disk.commits[1].size(), 3u);
    EXPECT_EQ(disk.commits[1][0].key, "Money");
    EXPECT_EQ(disk.commits[1][0].value.i, 40);
    EXPECT_EQ(disk.commits[1][1].key, "Gold");
    EXPECT_EQ(disk.commits[1][2].key, "Token");
}

TEST(PrefWriter, ARefusedCommitIsKeptUnderNewerValuesAndRetriedOnFlush) {
    auto owned = std::make_unique<GatedBackend>();
    GatedBackend& disk = *owned;
    disk.refuse = 1;
    // Only a flush retries here, so the test decides when.
    PrefWriter writer(std::move(owned), "profile", std::chrono::hours(1));
    writer.Submit(Frame(10, "Gold"));
    disk.Let(1);
    EXPECT_FALSE(writer.Flush(30));  // one refusal: the flush reports it instead of waiting forever
    EXPECT_TRUE(writer.Failing());
    writer.Submit(Frame(20));
    disk.Let(1);
    EXPECT_TRUE(writer.Flush(30));
    EXPECT_FALSE(writer.Failing());
    ASSERT_EQ(disk.commits.size(), 1u);
    ASSERT_EQ(disk.commits[0].size(), 2u);
    EXPECT_EQ(disk.commits[0][0].key, "Money");
    EXPECT_EQ(disk.commits[0][0].value.i, 20);  // the newer value, not the refused one
    EXPECT_EQ(disk.commits[0][1].key, "Gold");
}

}  // namespace
}  // namespace sl
