/*
 * Picks one car model from a list by the index in the race setup record and activates it on Awake.
 * The record must therefore be filled before the race scene loads.
 */
#include "core/car_activator.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(CarActivator)
void CarActivator::Reflect(ClassInfo<CarActivator>& c) {
    c.Name("CarActivator")
        .Field("Cars", &CarActivator::Cars)
        .Field("isAI", &CarActivator::isAI)
        .Field("isDragRace", &CarActivator::isDragRace);
}

// The track kind matters only for "TestDrive": true on a drag strip, false on a street track.
bool CarActivator::HasOpponent(const std::string& gameType, bool isDragRace) {
    // Street time trials, deliveries and test drives run alone; a drag test drive races a copy of the
    // test car.
    if (gameType == "Mission" || gameType == "Multiplayer" || gameType == "Welcome") return true;
    return isDragRace && gameType == "TestDrive";
}

void CarActivator::Awake() {
    // Leaves every opponent model off when the race has none.
    if (isAI && !HasOpponent(GameManager::GameType, isDragRace)) return;
    int index = isAI ? EnemyIndex : PlayerIndex;
    // An index outside the list or an empty slot is logged and no model is switched on.
    if (index < 0 || index >= static_cast<int>(Cars.size()) || !Cars[index]) {
        Log::Error("CarActivator on " + gameObject()->Name() + ": no car model at index " + std::to_string(index) +
                   " (the list has " + std::to_string(Cars.size()) + ")");
        return;
    }
    Cars[index]->SetActive(true);
}

}  // namespace sl
