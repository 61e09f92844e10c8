/*
 * Copies a mission record into static fields of GameManager and CarActivatorRecord, so the choice
 * made on a button outlives the button itself.
 */
#include "career/mission_record.h"

#include "core/race_setup.h"

namespace sl {

void WriteMissionRecord(const MissionRaceRecord& r) {
    GameManager::GameType = r.GameType;
    GameManager::RaceTitle = r.RaceTitle;
    GameManager::RaceDetail = r.RaceDetail;
    GameManager::MissionName = r.MissionName;
    GameManager::myBonus = r.myBonus;
    GameManager::MissionIndex = r.MissionIndex;
    GameManager::RewardBluePrint = r.RewardBluePrint;
    GameManager::BPCarName = r.BPCarName;
    GameManager::BPDisplayName = r.BPDisplayName;
    GameManager::AlreadyPlayed = r.AlreadyPlayed;
    GameManager::MissionTime = r.MissionTime;
    GameManager::MissionTimeLabel = r.MissionTimeLabel;
    GameManager::EnemyPR = r.EnemyPR;
    GameManager::isGold = r.isGold;
    GameManager::GoldAmount = r.GoldAmount;
    GameManager::isSeries = r.isSeries;
    // A delivery takes its player car from DeliveryIndex and ignores PlayerIndex. An ordinary race
    // leaves DeliveryHealth at whatever an earlier delivery put there.
    if (r.CarDelivery) {
        CarActivatorRecord::PlayerIndex = r.DeliveryIndex;
        GameManager::DeliveryHealth = r.DeliveryHealth;
    } else {
        CarActivatorRecord::PlayerIndex = r.PlayerIndex;
        CarActivatorRecord::EnemyIndex = r.EnemyIndex;
    }
}

}  // namespace sl
