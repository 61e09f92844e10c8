#pragma once

#include "platform/core/component.h"

#include <string>

namespace sl {

// A race button of the garage hub: one drag strip against one opponent model. It fills the race
// setup record as a story mission's button does and goes through the loading screen. The hub and its
// quick races stand in until the real garage and its story menu exist, which replace them.
class QuickRace : public Component {
    SL_COMPONENT(QuickRace)
public:
    std::string Scene;   // "DragTrack", "Runway" or "Tunnel"
    int EnemyIndex = 0;  // the opponent's car model
    int EnemyPR = 0;     // its rating
    std::string EnemyName;
    int Reward = 0;  // cash for a win

    void StartRace();
    // The practice lane on a strip: the car chosen in the garage alone, no rival and no payout.
    static void StartPractice(const std::string& scene);

    // The cash a quick race against a car of that rating pays for a win.
    static int RewardFor(int enemyPR) { return 500 + enemyPR * 5; }
};

}  // namespace sl
