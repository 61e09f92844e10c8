#pragma once

namespace sl {

class RewardTimer;

// The timed reward's screens: the reward menu with its input blocker, the claim menu, the notices and
// the drag and track bottom bars, under one root "RewardScreens" that lives for the whole run (it goes
// with the RewardSystem). Its canvas is drawn over every scene's screens (ui::layers::kOverlay),
// whatever the order the objects were made in, so no scene has to build anything last. A scene
// change closes the bottom bars; the menus and the notice in progress carry on.
void BuildRewardScreens(RewardTimer& timer);

}  // namespace sl
