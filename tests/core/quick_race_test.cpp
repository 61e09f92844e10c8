/*
 * Checks that starting a quick race fills the shared race records in full and then opens the
 * loading screen. The records outlive a race, so leftovers from an earlier gold mission are
 * planted first and must be gone afterwards. The player's car comes from the profile, the rest
 * from the component's own fields.
 */
#include "core/quick_race.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"

#include "core_fixture.h"

namespace sl {
namespace {

class QuickRaceTest : public test::CoreTest {};

TEST_F(QuickRaceTest, FillsTheRecordAsAMissionWouldWithoutAStoryPosition) {
    // What a gold mission left behind must not leak into a quick race's payout.
    GameManager::isGold = true;
    GameManager::GoldAmount = 3;
    GameManager::MissionIndex = 4;
    GameManager::RewardBluePrint = true;
    ProfileStore::SetInt(keys::kSelectedIndex, 2);
    auto* race = GameObject::Create("QuickRace_Runway_5")->AddComponent<QuickRace>();
    race->Scene = "Runway";
    race->EnemyIndex = 5;
    race->EnemyPR = 260;
    race->EnemyName = "Voltaro V4 Sprint";
    race->Reward = QuickRace::RewardFor(260);
    race->gameObject()->SendMessage("StartRace");
    EXPECT_EQ(GameManager::GameType, "Mission");
    // RewardFor(260) gave 1800, and StartRace copies it into the record unchanged.
    EXPECT_EQ(GameManager::myBonus, 1800);
    EXPECT_EQ(GameManager::EnemyPR, 260);
    EXPECT_EQ(GameManager::RaceTitle, "QUICK RACE");
    EXPECT_EQ(GameManager::RaceDetail, "Beat the Voltaro V4 Sprint");
    // Minus one stands for no story position, since zero could be a real index.
    EXPECT_EQ(GameManager::MissionIndex, -1);
    EXPECT_FALSE(GameManager::isGold);
    EXPECT_EQ(GameManager::GoldAmount, 0);
    EXPECT_FALSE(GameManager::RewardBluePrint);
    EXPECT_FALSE(GameManager::isSeries);
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 2);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 5);
    EXPECT_EQ(LoadLevelRecord::LevelName, "Runway");
    // The scene changes during the next frame, not inside StartRace.
    engine->Frame(kFrame);
    EXPECT_EQ(engine->ActiveSceneName(), "Loading");
}

}  // namespace
}  // namespace sl
