#pragma once

#include "core/race_setup.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;

// Switches on the race scene's car models for this race: the player's car from its list, and the
// opponent's from the opponent list when the race type has one.
class CarActivator : public Component {
    SL_COMPONENT(CarActivator)
public:
    // The record's car indices, shared by every activator.
    static inline int& PlayerIndex = CarActivatorRecord::PlayerIndex;
    static inline int& EnemyIndex = CarActivatorRecord::EnemyIndex;

    std::vector<Ref<GameObject>> Cars;  // in car-index order, all inactive at start
    bool isAI = false;                  // this list holds the opponent cars
    bool isDragRace = false;

    void Awake() override;

    // Whether a race of `gameType` has an opponent car on a drag strip or a street track.
    static bool HasOpponent(const std::string& gameType, bool isDragRace);
};

}  // namespace sl
