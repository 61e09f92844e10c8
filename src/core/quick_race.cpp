/*
 * Fills the race setup record for a race or practice run started from the garage hub, then opens
 * the loading screen. Both ways in write the same fields: the texts and mission identity, the
 * shared reset of mission leftovers, then the two car models and the strip. The scene change comes
 * last, once the record is complete.
 */
#include "core/quick_race.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

namespace {

// What a story mission or a series race sets and a quick race or the practice lane has none of.
void ClearMissionFields() {
    GameManager::MissionTime = 0;
    GameManager::MissionTimeLabel.clear();
    GameManager::RewardBluePrint = false;
    GameManager::BPCarName.clear();
    GameManager::BPDisplayName.clear();
    // The one field here that is not put back to its launch value, which is false.
    GameManager::AlreadyPlayed = true;
    GameManager::isGold = false;
    GameManager::GoldAmount = 0;
    GameManager::isSeries = false;
    GameManager::DeliveryHealth = 0;
}

}  // namespace

SL_REGISTER(QuickRace)
void QuickRace::Reflect(ClassInfo<QuickRace>& c) {
    c.Name("QuickRace")
        .Field("Scene", &QuickRace::Scene)
        .Field("EnemyIndex", &QuickRace::EnemyIndex)
        .Field("EnemyPR", &QuickRace::EnemyPR)
        .Field("EnemyName", &QuickRace::EnemyName)
        .Field("Reward", &QuickRace::Reward)
        .Message("StartRace", &QuickRace::StartRace);
}

void QuickRace::StartRace() {
    GameManager::GameType = game_type::kMission;
    GameManager::RaceTitle = "QUICK RACE";
    GameManager::RaceDetail = "Beat the " + EnemyName;
    GameManager::myBonus = Reward;
    // Strip and opponent together make the name: "Runway" with opponent 2 gives
    // "QuickRaceRunway2".
    GameManager::MissionName = "QuickRace" + Scene + std::to_string(EnemyIndex);
    // No story position, so that a quick race never advances the story.
    GameManager::MissionIndex = -1;
    ClearMissionFields();
    GameManager::EnemyPR = EnemyPR;
    CarActivatorRecord::PlayerIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    CarActivatorRecord::EnemyIndex = EnemyIndex;
    LoadLevelRecord::LevelName = Scene;
    LoadScene("Loading");
}

void QuickRace::StartPractice(const std::string& scene) {
    GameManager::GameType = game_type::kPractice;
    GameManager::RaceTitle = "PRACTICE LANE";
    GameManager::RaceDetail = "No rival, no payout";
    GameManager::myBonus = 0;
    GameManager::MissionName.clear();
    GameManager::MissionIndex = -1;
    ClearMissionFields();
    CarActivatorRecord::PlayerIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    // With no rival to name, the index takes the player's own car; left alone, it would still hold
    // the previous race's opponent.
    CarActivatorRecord::EnemyIndex = CarActivatorRecord::PlayerIndex;
    GameManager::EnemyPR = 0;
    LoadLevelRecord::LevelName = scene;
    LoadScene("Loading");
}

}  // namespace sl
