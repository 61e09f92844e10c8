#pragma once

#include <string>
#include <vector>

namespace sl {

class GameObject;

// The objects that live for the whole run once they exist. Each scene that may be the first one of a
// run calls these; a later call finds the object that is already there.

// "Interstitial Ad": the full-screen and app-open ad components, with the ad units of the settings.
GameObject* EnsureAdObject();
// "RewardSystem": the timed reward, with the cars of its draw.
GameObject* EnsureRewardSystem();

// The timed reward's screens for the scene being built: the reward menu, the claim menu, the
// notifications and the race bottom bars, bound to the RewardSystem. Widgets are drawn in the order
// their roots were made, so a scene builds these last to have them over its own screens. Returns the
// input blocker that sits under the menus (inactive).
GameObject* BuildRewardScreens();

// What the start-up and hub screens need to know of a car of the roster (content/cars.json).
struct RosterCar {
    int index = 0;
    std::string CarName;
    std::string DisplayName;
    int StockPR = 0;
};
// The roster in index order; problems are logged and an empty list returned.
std::vector<RosterCar> ReadRosterCars();

}  // namespace sl
