#pragma once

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

}  // namespace sl
