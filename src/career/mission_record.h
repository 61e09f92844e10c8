#pragma once

#include "platform/core/reflection.h"

#include <string>

namespace sl {

// What a pressed story or series mission puts into the race setup record and the car activator: the
// race's type, texts, prize and rules, and which cars race. A delivery races its own car and leaves
// the opponent as it was.
struct MissionRaceRecord {
    std::string GameType, RaceTitle, RaceDetail, MissionName;
    int myBonus = 0;
    int MissionIndex = 0;
    bool RewardBluePrint = false;
    std::string BPCarName, BPDisplayName;
    bool AlreadyPlayed = false;
    int MissionTime = 0;
    std::string MissionTimeLabel;
    int EnemyPR = 0;
    bool isGold = false;
    int GoldAmount = 0;
    bool isSeries = false;
    bool CarDelivery = false;
    int DeliveryIndex = 0, DeliveryHealth = 0;
    int PlayerIndex = 0, EnemyIndex = 0;
};

// The fields a mission button keeps under the same names (`MyMission`, `GetCarSeries`); the caller
// sets the rest (the player's car, the series flag) and what it adjusts.
template <class Mission>
MissionRaceRecord MissionRecordOf(const Mission& m) {
    MissionRaceRecord r;
    r.GameType = m.GameType;
    r.RaceTitle = m.RaceTitle;
    r.RaceDetail = m.RaceDetail;
    r.MissionName = m.MissionName;
    r.myBonus = m.MissionReward;
    r.MissionIndex = m.myMissionIndex;
    r.RewardBluePrint = m.RewardBluePrint;
    r.BPCarName = m.BPCarName;
    r.BPDisplayName = m.BPDisplayName;
    r.AlreadyPlayed = m.AlreadyPlayed;
    r.MissionTime = m.MissionTime;
    r.MissionTimeLabel = m.MissionTimeLabel;
    r.EnemyPR = m.EnemyPR;
    r.isGold = m.isGold;
    r.GoldAmount = m.GoldAmount;
    r.CarDelivery = m.CarDelivery;
    r.DeliveryIndex = m.DeliveryIndex;
    r.DeliveryHealth = m.DeliveryHealth;
    r.EnemyIndex = m.EnemyCarIndex;
    return r;
}

void WriteMissionRecord(const MissionRaceRecord& r);

// The same fields named for the scenes and scripts, registered once for both mission buttons.
template <class T>
void ReflectMissionFields(ClassInfo<T>& c) {
    c.Field("myMissionIndex", &T::myMissionIndex)
        .Field("MissionName", &T::MissionName)
        .Field("MissionReward", &T::MissionReward)
        .Field("EnemyCarIndex", &T::EnemyCarIndex)
        .Field("GameType", &T::GameType)
        .Field("RaceTitle", &T::RaceTitle)
        .Field("RaceDetail", &T::RaceDetail)
        .Field("CarDelivery", &T::CarDelivery)
        .Field("DeliveryIndex", &T::DeliveryIndex)
        .Field("DeliveryHealth", &T::DeliveryHealth)
        .Field("RewardBluePrint", &T::RewardBluePrint)
        .Field("BPCarName", &T::BPCarName)
        .Field("BPDisplayName", &T::BPDisplayName)
        .Field("MissionTime", &T::MissionTime)
        .Field("MissionTimeLabel", &T::MissionTimeLabel)
        .Field("EnemyPR", &T::EnemyPR)
        .Field("isGold", &T::isGold)
        .Field("GoldAmount", &T::GoldAmount)
        .Field("LevelName", &T::LevelName)
        .Field("continueButton", &T::continueButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("isWon", &T::isWon)
        .Field("AlreadyPlayed", &T::AlreadyPlayed)
        .Field("CurrentMission", &T::CurrentMission);
}

}  // namespace sl
