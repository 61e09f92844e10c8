#include "core/quick_race.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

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
    GameManager::MissionName = "QuickRace" + Scene + std::to_string(EnemyIndex);
    // No story position, so that a quick race never advances the story.
    GameManager::MissionIndex = -1;
    GameManager::MissionTime = 0;
    GameManager::MissionTimeLabel.clear();
    GameManager::RewardBluePrint = false;
    GameManager::BPCarName.clear();
    GameManager::BPDisplayName.clear();
    GameManager::AlreadyPlayed = true;
    GameManager::EnemyPR = EnemyPR;
    GameManager::isGold = false;
    GameManager::GoldAmount = 0;
    GameManager::isSeries = false;
    GameManager::DeliveryHealth = 0;
    CarActivatorRecord::PlayerIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    CarActivatorRecord::EnemyIndex = EnemyIndex;
    LoadLevelRecord::LevelName = Scene;
    LoadScene("Loading");
}

}  // namespace sl
