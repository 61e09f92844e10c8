/*
 * Clicks the welcome race's button and checks which fields of the static race record it sets and
 * which it leaves as they were.
 */
#include "career/welcome_mission.h"

#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(WelcomeMission, SetsUpTheWelcomeRaceAndLeavesTheRestOfTheRecord) {
    ResetRaceSetup();
    Engine engine;
    // None of these is a value the click would write, so a changed field stands out: PlayerIndex
    // goes from 4 to 0, while EnemyIndex stays 6.
    CarActivatorRecord::PlayerIndex = 4;
    CarActivatorRecord::EnemyIndex = 6;
    GameManager::EnemyPR = 250;
    GameManager::isGold = true;
    auto* button = GameObject::Create("WelcomeRace")->AddComponent<WelcomeMission>();
    // One frame passes before the click, so the new button has been started.
    engine.Frame(1 / 60.0f);
    button->OnClick();
    EXPECT_EQ(GameManager::GameType, "Welcome");
    EXPECT_EQ(GameManager::RaceTitle, "FOR ZORVEK");
    EXPECT_EQ(GameManager::RaceDetail, "PAYBACK");
    EXPECT_EQ(GameManager::myBonus, 3500);
    EXPECT_TRUE(GameManager::RewardBluePrint);
    EXPECT_EQ(GameManager::BPCarName, "ZR3");
    EXPECT_EQ(GameManager::BPDisplayName, "Zephra ZR3");
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 0);
    EXPECT_EQ(LoadLevelRecord::LevelName, "DayTrack");
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 6) << "the opponent is whatever the record holds";
    EXPECT_EQ(GameManager::EnemyPR, 250);
    EXPECT_TRUE(GameManager::isGold);
    // No fixture resets the static record here, so the test does so at both ends and leaves
    // nothing for the next one.
    ResetRaceSetup();
}

}  // namespace
}  // namespace sl
