/*
 * Shows that runs do not leak into each other. One test dirties the profile, the plain
 * preferences, the race record and the application state inside a GameHarness and then opens
 * another; the other calls StartFreshRun and EndFreshRun directly, which have to be paired.
 */
#include "core/fresh_run.h"

#include "core/race_setup.h"
#include "platform/app/application.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sl {
namespace {

// One run scribbles over everything a run can leave behind; the next starts from nothing.
TEST(FreshRun, NothingOfOneRunReachesTheNext) {
    // Declared outside the block because both are compared after the first harness is gone.
    std::string folder;
    std::vector<int> firstDraws;
    {
        // The harness ends its run when the block closes, which removes the folder and closes the
        // storage before the checks below.
        test::GameHarness run({.seed = 42});
        folder = run.ProfileFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(ProfileStorage::IsOpen());
        EXPECT_EQ(ProfileStorage::Folder(), folder);
        for (int i = 0; i < 4; ++i) firstDraws.push_back(Random::Range(0, 1000));
        // Each value differs from what a new run holds, so every leftover would be caught by a
        // check further down.
        ProfileStore::SetInt("Money", 900);
        PlainPrefs::SetInt("Quality", 4);
        GameManager::GameType = "TestDrive";
        CarActivatorRecord::EnemyIndex = 6;
        Application::OpenURL("https://example.com/");
        Application::Quit();
        EXPECT_EQ(run.OpenedUrls().size(), 1u) << "the harness records instead of opening a browser";
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the temporary profile folder is removed";
    EXPECT_FALSE(ProfileStorage::IsOpen());

    test::GameHarness next({.seed = 42});
    EXPECT_NE(next.ProfileFolder(), folder);
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EXPECT_FALSE(PlainPrefs::HasKey("Quality"));
    EXPECT_EQ(GameManager::GameType, kDefaultGameType);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 0);
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(next.OpenedUrls().empty());
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(Random::Range(0, 1000));
    EXPECT_EQ(draws, firstDraws) << "the same seed, the same draws";
}

// The simulator's form: in memory, and the end of a run closes what it opened.
TEST(FreshRun, InMemoryRunsOpenNoFolder) {
    std::string error;
    ASSERT_TRUE(StartFreshRun({7, ""}, error)) << error;
    EXPECT_FALSE(ProfileStorage::IsOpen());
    EXPECT_TRUE(ProfileStore::IsInMemory());
    ProfileStore::SetInt("Money", 5);
    // Ends the run before starting one with the same settings; a "Money" still found afterwards
    // would have survived in memory.
    EndFreshRun();
    ASSERT_TRUE(StartFreshRun({7, ""}, error)) << error;
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EndFreshRun();
}

}  // namespace
}  // namespace sl
