#pragma once

#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

// One race of the car series.
struct SeriesMission {
    int index = 0;  // place in the whole series, from 0
    std::string MissionName;
    std::string GameType = "Race";
    std::string RaceTitle, RaceDetail, LevelName;
    int MissionReward = 0;
    int EnemyCarIndex = 0;
    int EnemyPR = 0;
    bool CarDelivery = false;
    int DeliveryIndex = 0;
    int DeliveryHealth = 0;
    bool isGold = false;
    int GoldAmount = 0;
    int MissionTime = 0;
    std::string MissionTimeLabel;
    bool RewardBluePrint = false;
    std::string BPCarName, BPDisplayName;
};

// One series card: a run of missions raced in one car.
struct SeriesCard {
    std::string CarName;
    std::string DisplayName;
    int PlayerIndex = 0;
    std::string Title;  // the card's own name
    int myStartIndex = 0, MyIndex = 0;
    std::vector<SeriesMission> Missions;
};

// The car series, read from content/car_series.json: one card per car, in order.
struct SeriesContent {
    std::vector<SeriesCard> Cards;

    // Errors name the file, the entry and the field; a broken mission leaves its card out (the
    // numbering of the rest would shift otherwise, so the later cards go too), the earlier cards stay.
    static bool Parse(const Json& table, const std::string& label, SeriesContent& out,
                      std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, const std::string& label, SeriesContent& out,
                         std::vector<std::string>& errors);
    static const SeriesContent& Game();
};

}  // namespace sl
