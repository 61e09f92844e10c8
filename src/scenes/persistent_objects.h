#pragma once

#include <string>
#include <vector>

namespace sl {

class GameObject;

// What the start-up and hub screens need to know of a car of the roster (content/cars.json).
struct RosterCar {
    int index = 0;
    std::string CarName;
    std::string DisplayName;
    int StockPR = 0;
};
// The roster in index order; problems are logged and an empty list returned.
std::vector<RosterCar> ReadRosterCars();

// The objects that live for the whole run once they exist. Each scene that may be the first one of a
// run calls these; a second call finds the object that is already there.

// "Interstitial Ad": the full-screen and app-open ad components, with the ad units of the settings.
GameObject* EnsureAdObject();
// "RewardSystem": the timed reward with its menus, claim menu, notifications and race bottom bars.
GameObject* EnsureRewardSystem();

}  // namespace sl
