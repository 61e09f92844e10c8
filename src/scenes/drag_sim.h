#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// The balancing simulator: whole drag races in a real strip scene, headless, with the scripted pilot
// working the race's own pedal, gear and nitro buttons. Nothing of the race rules lives here: the
// scene's components decide the grades, speeds and the winner, the simulator only watches.
struct DragSimOptions {
    std::string scene = "DragTrack";
    int car = 0;                    // the player's car model (roster index)
    int enemy = 0;                  // the opponent's car model
    int enemyPR = -1;               // the opponent's rating; below 0 takes the enemy model's stock rating
    std::string skill = "perfect";  // "perfect", "good" or "sloppy"
    int runs = 20;
    uint64_t seed = 1;  // run k is seeded with seed + k
    int nitroGear = 2;  // the gear the pilot fires the nitro in; 0 never
};

struct DragSimRun {
    bool finished = false;  // the player's car crossed the line within the time limit
    bool won = false;
    float playerTime = 0;  // race clock when each car crossed the line; 0 when it did not
    float enemyTime = 0;
    int shifts = 0;
    int shiftBonus = 0;   // what the launch and the shift grades paid
    float simulated = 0;  // game seconds the run took, intro card to the end
};

struct DragSimResult {
    std::vector<DragSimRun> runs;
    int Wins() const;
    float WinRate() const;
    // The q-quantile (0..1) of the finishing times of the runs where that car finished; 0 when none did.
    float PlayerTimeQuantile(float q) const;
    float EnemyTimeQuantile(float q) const;
};

// Checks the options against the roster and the scene list; empty when they are good.
std::string ValidateDragSim(const DragSimOptions& options);

// Races `options.runs` times. Each run gets a fresh engine, physics world and in-memory profile.
DragSimResult RunDragSim(const DragSimOptions& options);

// The printed report: the set-up, the win rate and the spread of finishing times.
std::string FormatDragSim(const DragSimOptions& options, const DragSimResult& result);

}  // namespace sl
