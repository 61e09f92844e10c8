#pragma once

namespace sl {

class GameObject;

// The objects that live for the whole run once they exist. Each scene that may be the first one of a
// run calls these; a later call finds the object that is already there.

// "Interstitial Ad": the full-screen and app-open ad components, with the ad units of the settings.
GameObject* EnsureAdObject();
// "RewardSystem": the timed reward, with the cars of its draw, and its screens ("RewardScreens", see
// scenes/reward_screens.h), which live as long as it does and are drawn over every scene's screens.
GameObject* EnsureRewardSystem();
// The input blocker under the timed reward's menus (inactive), the RewardSystem made if need be.
GameObject* RewardMenuBlocker();

}  // namespace sl
