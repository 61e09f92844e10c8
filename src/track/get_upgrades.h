#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class CarController;
class CarActivator;

// Sets up a street race's two top speeds once the player's car model is switched on: the player's
// from the car's stored performance rating, and the opponent's from how the two ratings compare. A
// car that outranks its rival meets one a little slower than itself; one that does not (a tie
// included) meets one far faster, with a stronger engine.
class GetUpgrades : public Component {
    SL_COMPONENT(GetUpgrades)
public:
    std::string CarName;
    int NosLvl = 0;
    int CarPR = 0;
    int StockPR = 0;
    int CarSpeed = 0;
    bool isWin = false;
    int WinStatus = 0;
    Ref<CarController> Enemy;
    int EnemySpeed = 0;
    Ref<CarActivator> EnemyActivator;
    int EnemyPR = 0;

    static constexpr int kWelcomeHandicap = 80;
    static constexpr float kLosingTorque = 2200.0f;

    void Awake() override;
};

}  // namespace sl
