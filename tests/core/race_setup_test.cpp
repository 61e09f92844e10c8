#include "core/race_setup.h"

#include "platform/app/script_record.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

class RaceSetup : public ::testing::Test {
protected:
    void SetUp() override { ResetRaceSetup(); }
    void TearDown() override { ResetRaceSetup(); }
};

TEST_F(RaceSetup, AFreshRunStartsFromTheLaunchValues) {
    // Scribble over everything, then start a new run.
    GameManager::GameType = "TestDrive";
    GameManager::RaceTitle = "TEST DRIVE";
    GameManager::RaceDetail = "Be A Tester";
    GameManager::isGold = true;
    GameManager::GoldAmount = 2;
    GameManager::DontShow = true;
    GameManager::MissionName = "Mission4";
    CarActivatorRecord::PlayerIndex = 3;
    CarActivatorRecord::EnemyIndex = 5;
    LoadLevelRecord::LevelName = "DayTrack";
    ResetRaceSetup();

    EXPECT_EQ(GameManager::GameType, "Mission");
    EXPECT_EQ(GameManager::RaceTitle, "Knockout Race");
    EXPECT_EQ(GameManager::RaceDetail, "Be First!");
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 0);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 0);
    EXPECT_EQ(LoadLevelRecord::LevelName, "");
    EXPECT_FALSE(GameManager::isGold);
    EXPECT_EQ(GameManager::GoldAmount, 0);
    EXPECT_FALSE(GameManager::DontShow);
    EXPECT_EQ(GameManager::MissionName, "");
}

TEST_F(RaceSetup, ScriptsReadAndWriteEveryFieldByName) {
    RegisterRaceSetupForScripts();
    const std::vector<std::string> names = ScriptRecord::Names();
    for (const char* field : {"GameType",         "myBonus",       "MissionName", "MissionIndex",    "MissionTime",
                              "MissionTimeLabel", "RaceTitle",     "RaceDetail",  "RewardBluePrint", "BPCarName",
                              "BPDisplayName",    "AlreadyPlayed", "FromStory",   "isSeason",        "DeliveryHealth",
                              "EnemyPR",          "isGold",        "GoldAmount",  "isSeries",        "FromSeries",
                              "FromMultiplayer",  "DontShow",      "PlayerIndex", "EnemyIndex",      "LevelName"})
        EXPECT_TRUE(ScriptRecord::Has(field)) << field;

    EXPECT_TRUE(ScriptRecord::Set("GameType", Value("Delivery")));
    EXPECT_TRUE(ScriptRecord::Set("EnemyIndex", Value(4)));
    EXPECT_TRUE(ScriptRecord::Set("isGold", Value(true)));
    EXPECT_TRUE(ScriptRecord::Set("LevelName", Value("NightTrack")));
    EXPECT_EQ(GameManager::GameType, "Delivery");
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 4);
    EXPECT_TRUE(GameManager::isGold);
    EXPECT_EQ(LoadLevelRecord::LevelName, "NightTrack");

    GameManager::EnemyPR = 410;
    Value v;
    ASSERT_TRUE(ScriptRecord::Get("EnemyPR", v));
    EXPECT_TRUE(v.Equals(Value(410)));
    // A value of the wrong kind leaves the field alone.
    EXPECT_FALSE(ScriptRecord::Set("myBonus", Value("lots")));
    EXPECT_EQ(GameManager::myBonus, 0);
}

}  // namespace
}  // namespace sl
