#pragma once

#include "scenes/career_sim.h"

#include <functional>
#include <memory>
#include <string>

namespace sl {

class Engine;
class GameObject;

// The career simulator's scripted player: one engine for the whole run, in which it presses the
// garage's, the loading screen's and the races' own buttons as a player would, and waits for the
// screens as a player would. Every step either works or leaves a fault saying which screen did not
// react, so a broken menu stops the run instead of being stepped around.
class CareerPlayer {
public:
    explicit CareerPlayer(const CareerSimOptions& options);
    ~CareerPlayer();
    CareerPlayer(const CareerPlayer&) = delete;
    CareerPlayer& operator=(const CareerPlayer&) = delete;

    // Opens the garage as the game starts it (the welcome screen on the first run).
    bool OpenGarage();
    // What the player does between races: builds the cars it can, buys the next car's missing
    // blueprints once it can pay for all of them, buys the season pass when the gold is there, chooses its best car and
    // spends its tokens on that car's upgrades. Ends on the main menu.
    bool ManageGarage();

    struct Race {
        int mission = 0;
        bool won = false;       // "CurrentMission" moved on
        bool finished = false;  // the player's car reached the line in time
        int car = 0;            // the car raced (a delivery's own car)
        int carPR = 0;
    };
    // Takes the current story mission from the story menu, races it and comes back to the garage.
    bool RaceNextMission(Race& out);

    const std::string& Fault() const { return fault_; }
    double Simulated() const { return simulated_; }
    // The best built car by rating, -1 when none is built.
    static int BestCar();

private:
    struct Systems;
    GameObject* At(const std::string& path) const;
    bool Active(const std::string& path) const;
    bool Press(const std::string& path);
    bool PressNamed(const std::string& name);
    bool Fail(const std::string& why);
    void Frame();
    void Run(float seconds);
    bool RunUntil(const std::function<bool()>& done, float seconds);
    void DismissCovers();
    bool Settle();
    bool BackToMain();
    bool BuildCars();
    bool BuyBluePrints(bool& bought);
    bool BuySeasonPass();
    bool TuneBestCar();
    bool OpenCar(int car);
    bool BuyUpgrades(const std::string& carName);
    bool DriveRace(const std::string& scene, Race& out);
    bool ReturnToGarage();
    bool CarryOnFromLoading();
    void AttachPilot(const std::string& scene);

    CareerSimOptions options_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<Engine> engine_;
    std::string fault_;
    double simulated_ = 0;
    long frames_ = 0;
};

}  // namespace sl
