// The career simulator playing a new player's first races through the garage, the loading screen and
// the race scenes.
#include "scenes/career_sim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

// A good player's first three story races from seed 1: the first chapter's two drag races and its
// street race, all won, with the second car built from blueprints won and bought on the way.
TEST(CareerSimTest, AGoodPlayerWinsTheFirstRacesAndBuildsTheSecondCar) {
    CareerSimOptions o;
    o.skill = "good";
    o.seed = 1;
    o.maxRaces = 3;
    const CareerSimResult r = RunCareerSim(o);
    ASSERT_FALSE(r.stuck) << r.stop;
    EXPECT_EQ(r.stop, "stopped after 3 races");
    EXPECT_EQ(r.races, 3);
    EXPECT_EQ(r.wins, 3);
    EXPECT_EQ(r.missionsWon, 3);
    EXPECT_FALSE(r.softLock);
    EXPECT_FALSE(r.storyDone);
    ASSERT_EQ(r.chapters.size(), 1u);
    const CareerChapterReport& c = r.chapters[0];
    EXPECT_EQ(c.chapter, 0);
    EXPECT_EQ(c.name, "The Quay");
    EXPECT_FALSE(c.completed);
    EXPECT_EQ(c.races, 3);
    EXPECT_EQ(c.mostAttempts, 1);
    EXPECT_EQ(c.money, 7006);
    EXPECT_EQ(c.gold, 0);
    EXPECT_EQ(c.tokens, 0);
    EXPECT_EQ(c.modPoints, 3575);
    EXPECT_EQ(c.carsBuilt, (std::vector<std::string>{"ZR3", "VLT4"}));

    const std::string table = FormatCareerSim(o, r);
    EXPECT_NE(table.find("1 The Quay *"), std::string::npos) << table;
    EXPECT_NE(table.find("ZR3 VLT4"), std::string::npos) << table;
}

// A sloppy player from seed 1 launches and shifts badly enough to lose the first drag race twice:
// with two tries allowed the run stops there and names the mission, the car and both ratings.
TEST(CareerSimTest, StopsAtAMissionLostTooOftenInARow) {
    CareerSimOptions o;
    o.skill = "sloppy";
    o.seed = 1;
    o.maxAttempts = 2;
    const CareerSimResult r = RunCareerSim(o);
    EXPECT_TRUE(r.softLock);
    EXPECT_FALSE(r.stuck);
    EXPECT_EQ(
        r.stop,
        "soft-lock at mission 0 \"Fresh Paint\": lost 2 times in a row in the Zephra ZR3 (PR 180) against PR 168");
    EXPECT_EQ(r.races, 2);
    EXPECT_EQ(r.wins, 0);
    EXPECT_EQ(r.missionsWon, 0);
    ASSERT_EQ(r.chapters.size(), 1u);
    EXPECT_EQ(r.chapters[0].mostAttempts, 2);
}

TEST(CareerSimTest, RefusesOptionsItCannotPlay) {
    struct Case {
        const char* skill;
        int maxRaces;
        int maxAttempts;
        const char* why;
    };
    const Case cases[] = {
        {"reckless", 0, 8, "--skill must be perfect, good or sloppy"},
        {"good", -1, 8, "--max-races must be 0 (the whole story) or more"},
        {"good", 0, 0, "a mission needs at least one attempt"},
        {"sloppy", 5, 1, ""},
    };
    for (const Case& c : cases) {
        CareerSimOptions o;
        o.skill = c.skill;
        o.maxRaces = c.maxRaces;
        o.maxAttempts = c.maxAttempts;
        EXPECT_EQ(ValidateCareerSim(o), c.why) << c.skill;
    }
}

}  // namespace
}  // namespace sl
