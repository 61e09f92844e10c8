#pragma once

#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

// What one tier of a season pays when it is passed. Any mix of the five kinds; at least one.
struct SeasonTierReward {
    int MyTier = 0;  // from 1
    int myModPoints = 0, myToken = 0, myMoney = 0, myGold = 0;
    std::string CarName;  // blueprints of this car, when RewardBluePrints is above 0
    int TotalBluePrints = 0;
    int RewardBluePrints = 0;
    bool isLast = false;  // the final tier: paying it completes the season and its prize car
};

// One season pass, read from content/season<N>.json.
struct SeasonContent {
    static constexpr int kTierCount = 30;

    int Season = 1;
    int SeasonCost = 0;        // "Gold"
    int PointsToNextRank = 0;  // the first rank's threshold
    float myDelay = 0;         // seconds before the season screen counts the points
    std::vector<SeasonTierReward> Tiers;

    // Reads and checks a season table; every problem goes to `errors` naming the file, the entry and
    // the field. Broken tiers are left out, the others kept. Returns whether the table was whole.
    static bool Parse(const Json& table, const std::string& label, SeasonContent& out,
                      std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, const std::string& label, SeasonContent& out,
                         std::vector<std::string>& errors);
    // Season 1 of the game, loaded on first use; problems are logged once.
    static const SeasonContent& Game();
};

}  // namespace sl
