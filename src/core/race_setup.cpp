#include "core/race_setup.h"

#include "platform/app/script_record.h"

namespace sl {

void ResetRaceSetup() {
    GameManager::GameType = kDefaultGameType;
    GameManager::myBonus = 0;
    GameManager::MissionName.clear();
    GameManager::MissionIndex = 0;
    GameManager::MissionTime = 0;
    GameManager::MissionTimeLabel.clear();
    GameManager::RaceTitle = kDefaultRaceTitle;
    GameManager::RaceDetail = kDefaultRaceDetail;
    GameManager::RewardBluePrint = false;
    GameManager::BPCarName.clear();
    GameManager::BPDisplayName.clear();
    GameManager::AlreadyPlayed = false;
    GameManager::FromStory = false;
    GameManager::isSeason = false;
    GameManager::DeliveryHealth = 0;
    GameManager::EnemyPR = 0;
    GameManager::isGold = false;
    GameManager::GoldAmount = 0;
    GameManager::isSeries = false;
    GameManager::FromSeries = false;
    GameManager::FromMultiplayer = false;
    GameManager::DontShow = false;
    CarActivatorRecord::PlayerIndex = 0;
    CarActivatorRecord::EnemyIndex = 0;
    LoadLevelRecord::LevelName.clear();
}

void RegisterRaceSetupForScripts() {
    ScriptRecord::Bind("GameType", GameManager::GameType);
    ScriptRecord::Bind("myBonus", GameManager::myBonus);
    ScriptRecord::Bind("MissionName", GameManager::MissionName);
    ScriptRecord::Bind("MissionIndex", GameManager::MissionIndex);
    ScriptRecord::Bind("MissionTime", GameManager::MissionTime);
    ScriptRecord::Bind("MissionTimeLabel", GameManager::MissionTimeLabel);
    ScriptRecord::Bind("RaceTitle", GameManager::RaceTitle);
    ScriptRecord::Bind("RaceDetail", GameManager::RaceDetail);
    ScriptRecord::Bind("RewardBluePrint", GameManager::RewardBluePrint);
    ScriptRecord::Bind("BPCarName", GameManager::BPCarName);
    ScriptRecord::Bind("BPDisplayName", GameManager::BPDisplayName);
    ScriptRecord::Bind("AlreadyPlayed", GameManager::AlreadyPlayed);
    ScriptRecord::Bind("FromStory", GameManager::FromStory);
    ScriptRecord::Bind("isSeason", GameManager::isSeason);
    ScriptRecord::Bind("DeliveryHealth", GameManager::DeliveryHealth);
    ScriptRecord::Bind("EnemyPR", GameManager::EnemyPR);
    ScriptRecord::Bind("isGold", GameManager::isGold);
    ScriptRecord::Bind("GoldAmount", GameManager::GoldAmount);
    ScriptRecord::Bind("isSeries", GameManager::isSeries);
    ScriptRecord::Bind("FromSeries", GameManager::FromSeries);
    ScriptRecord::Bind("FromMultiplayer", GameManager::FromMultiplayer);
    ScriptRecord::Bind("DontShow", GameManager::DontShow);
    ScriptRecord::Bind("PlayerIndex", CarActivatorRecord::PlayerIndex);
    ScriptRecord::Bind("EnemyIndex", CarActivatorRecord::EnemyIndex);
    ScriptRecord::Bind("LevelName", LoadLevelRecord::LevelName);
}

}  // namespace sl
