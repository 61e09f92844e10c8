#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Engine;
class StreetPilot;

// The street simulator: whole street races in the real "DayTrack" or "NightTrack" scene, headless,
// with the scripted pilot driving the player's car through the gamepad. The scene's components decide
// the speeds, the police, the damage and the result; the simulator only watches.
struct StreetSimOptions {
    std::string track = "DayTrack";
    std::string type = "Mission";  // "Mission", "TimeTrial" or "Delivery"
    int car = 0;
    int enemy = 0;
    int enemyPR = -1;          // below 0: the enemy model's stock rating
    int timeLimitMs = 100000;  // a time trial's MissionTime
    int health = 70;           // a delivery's DeliveryHealth
    float grip = 8.5f;         // how hard the pilot corners, m/s^2
    int runs = 10;
    uint64_t seed = 1;  // run k is seeded with seed + k
};

struct StreetSimRun {
    bool finished = false;
    bool won = false;
    float playerTime = 0;  // race clock at the line, seconds; 0 when it never got there
    float enemyTime = 0;   // race clock when the opponent crossed; 0 when it did not (or there is none)
    int copScore = 0;
    int health = 100;
    int resets = 0;
    float simulated = 0;  // game seconds the run took, intro card to the end
};

struct StreetSimResult {
    std::vector<StreetSimRun> runs;
    int Wins() const;
    float WinRate() const;
    float SimulatedSeconds() const;
};

// One street race being run headless, for the simulator, the benchmarks and the determinism test: a
// fresh engine, physics world, input and in-memory profile, the scene loaded and the pilot in the
// player's car. Start() presses RACE.
class StreetSimSession {
public:
    StreetSimSession(const StreetSimOptions& options, uint64_t seed);
    ~StreetSimSession();
    StreetSimSession(const StreetSimSession&) = delete;
    StreetSimSession& operator=(const StreetSimSession&) = delete;

    bool Ready() const { return ready_; }  // the scene is a street race with its pilot
    void Start();
    void Frame(float dt = 1.0f / 60.0f);
    // Drives until the player's car crosses the line or the time limit passes.
    StreetSimRun Finish();
    // Switches on every police car of the scene and sets each after the player (the heaviest case).
    void ReleaseAllPolice();
    Engine& engine() { return *engine_; }

private:
    struct Systems;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<Engine> engine_;
    StreetPilot* pilot_ = nullptr;
    StreetSimRun run_;
    bool ready_ = false;
};

std::string ValidateStreetSim(const StreetSimOptions& options);
StreetSimResult RunStreetSim(const StreetSimOptions& options);
// One run, with its seed: what the benchmark and the determinism test use.
StreetSimRun RaceStreetOnce(const StreetSimOptions& options, uint64_t seed);
std::string FormatStreetSim(const StreetSimOptions& options, const StreetSimResult& result);

}  // namespace sl
