#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// The career simulator: one new player's whole story career, headless, through the real garage,
// loading screen and race scenes. A scripted player presses the same buttons a player would: it takes
// the next story mission, buys the next car's missing blueprints once it can pay for them all,
// builds every car whose blueprints are complete, races its best car, spends
// its tokens on that car's upgrades and buys the season pass once it has the gold. The scenes decide
// everything else (results, payouts, blueprints, season ranks); the simulator only watches and counts.
struct CareerSimOptions {
    std::string skill = "good";  // "perfect", "good" or "sloppy"
    uint64_t seed = 1;
    int maxRaces = 0;     // stop after this many races; 0 plays the whole story
    int maxAttempts = 8;  // losing one mission this many times in a row is a soft-lock
};

// The story chapter the player was in while racing, as it stood when the chapter was left (or the run
// ended in it).
struct CareerChapterReport {
    int chapter = 0;  // page, from 0
    std::string name;
    int races = 0;
    int wins = 0;
    int mostAttempts = 0;  // races the hardest mission of the chapter took
    bool completed = false;
    int money = 0, gold = 0, tokens = 0, modPoints = 0;
    std::vector<std::string> carsBuilt;  // every car built by then, in roster order
};

struct CareerSimResult {
    std::vector<CareerChapterReport> chapters;
    int races = 0;
    int wins = 0;
    int missionsWon = 0;  // "CurrentMission" at the end
    bool storyDone = false;
    bool softLock = false;  // stopped at a mission it could not win
    bool stuck = false;     // stopped at a screen that did not react as a player expects
    bool seasonPass = false;
    int seasonRank = 0;
    // Why the run stopped: the story finished, the race limit, a soft-lock or a screen that would not
    // react as a player expects.
    std::string stop;
    double simulatedSeconds = 0;  // game time of the whole run
};

std::string ValidateCareerSim(const CareerSimOptions& options);
CareerSimResult RunCareerSim(const CareerSimOptions& options);
// The printed table: a row per chapter, then the line saying how the run ended.
std::string FormatCareerSim(const CareerSimOptions& options, const CareerSimResult& result);

}  // namespace sl
