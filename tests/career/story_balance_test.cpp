// The story pays for the cars its opponents ask for.
#include "career/season_content.h"
#include "career/story_book.h"
#include "core/car_roster.h"
#include "garage/buy_blue_prints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace sl {
namespace {

bool OnStreetTrack(const StoryMission& m) { return m.LevelName == "DayTrack" || m.LevelName == "NightTrack"; }

// Walks the story with nothing but what its missions pay (each won at the first try: no race
// earnings, reward cards or season tiers counted) and the blueprint shop's prices. The player buys
// the season pass once it has the gold, and the next car's missing blueprints as soon as it can pay
// for all of them. Before every race it must own a car the race counts as outranking the opponent:
// a street race sets a rival whose rating is not below the car's much faster, a drag race lets a tie
// count for the player.
TEST(StoryBalanceTest, TheStoryPaysForACarThatOutranksEveryRival) {
    const CarRoster& roster = CarRoster::Game();
    const StoryBook& story = StoryBook::Game();
    ASSERT_GT(roster.Count(), 0);
    ASSERT_FALSE(story.Missions().empty());
    const int seasonCost = SeasonContent::Game().SeasonCost;

    std::map<std::string, int> found{{roster.Find(0)->CarName, roster.Find(0)->TotalBluePrints}};
    int best = 0;  // the last car built; every car before it is built too
    long long money = 0, gold = 0;
    bool pass = false;
    for (const StoryMission& m : story.Missions()) {
        const RosterCar& car = *roster.Find(best);
        if (m.GameType == "Mission") {
            const bool outranks = OnStreetTrack(m) ? car.StockPR > m.EnemyPR : car.StockPR >= m.EnemyPR;
            EXPECT_TRUE(outranks) << "mission " << m.index << " \"" << m.MissionTitle << "\": rival PR " << m.EnemyPR
                                  << ", best car by then the " << car.DisplayName << " (PR " << car.StockPR << ")";
        }
        money += m.MissionReward;
        if (m.isGold) gold += m.GoldAmount;
        if (m.RewardBluePrint) ++found[m.BPCarName];
        if (!pass && gold >= seasonCost) gold -= seasonCost, pass = true;
        while (best + 1 < roster.Count()) {
            const RosterCar& next = *roster.Find(best + 1);
            const BluePrintPrice price = ShopBluePrintPrice(next.index);
            const long long cost =
                std::max(0, next.TotalBluePrints - found[next.CarName]) * static_cast<long long>(price.amount);
            long long& wallet = price.inGold ? gold : money;
            if (wallet < cost) break;
            wallet -= cost;
            ++best;
        }
    }
    EXPECT_EQ(best, roster.Count() - 1) << "the story never pays for the last car";
}

}  // namespace
}  // namespace sl
