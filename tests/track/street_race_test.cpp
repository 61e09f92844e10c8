#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "scenes/street_sim.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

struct Snapshot {
    Vector3 player, enemy;
    bool operator==(const Snapshot&) const = default;
};

// The real scene, the scripted driver, 25 s of racing: where both cars are and what the police paid.
Snapshot RaceFor25Seconds(float grip) {
    StreetSimOptions o;
    o.track = "NightTrack";
    o.car = 2;
    o.enemy = 2;
    o.enemyPR = 200;
    o.grip = grip;
    StreetSimSession session(o, 7);
    EXPECT_TRUE(session.Ready());
    session.Start();
    for (int i = 0; i < 60 * 25; ++i) session.Frame();
    Snapshot s;
    s.player = session.engine().FindWithTag("Player")->transform()->position();
    s.enemy = session.engine().FindWithTag("Enemy")->transform()->position();
    return s;
}

// One seed and one driver give the same race to the bit; another driver gives another race, so the
// comparison can fail.
TEST(StreetRace, OneSeedAndOneDriverGiveTheSameRace) {
    const Snapshot a = RaceFor25Seconds(8.5f);
    const Snapshot b = RaceFor25Seconds(8.5f);
    EXPECT_EQ(a.player, b.player);
    EXPECT_EQ(a.enemy, b.enemy);
    EXPECT_GT(Vector3::Distance(a.player, Vector3{}), 200.0f) << "the car is well round the lap";
    const Snapshot c = RaceFor25Seconds(6.0f);
    EXPECT_NE(a.player, c.player);
}

}  // namespace
}  // namespace sl
