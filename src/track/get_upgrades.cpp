/*
 * One Awake pass sets up the race, and its steps feed one another: the rival's controller is found
 * first, then the stored levels are read, then the player's top speed is worked out, and the
 * rival's speed is taken from that result. Both speeds end up in the two cars' CarController.
 */
#include "track/get_upgrades.h"

#include "core/car_activator.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/vehicle/car_controller.h"

namespace sl {

void GetUpgrades::Awake() {
    if (CarActivator* activator = EnemyActivator.Get()) {
        const int index = CarActivator::EnemyIndex;
        // An index outside the list or an empty slot leaves Enemy as it was; the speeds are still
        // worked out.
        if (index >= 0 && index < static_cast<int>(activator->Cars.size()) && activator->Cars[index])
            Enemy = activator->Cars[index]->GetComponent<CarController>();
    }
    EnemyPR = GameManager::EnemyPR;

    const std::string nitroKey = keys::CarKey(CarName, keys::kNitroLvl);
    if (ProfileStore::HasKey(nitroKey)) NosLvl = ProfileStore::GetInt(nitroKey);
    const std::string prKey = keys::CarKey(CarName, keys::kCarPR);
    // A car with no stored rating counts as stock, so its speed gains nothing below.
    CarPR = ProfileStore::HasKey(prKey) ? ProfileStore::GetInt(prKey) : StockPR;

    auto* car = GetComponent<CarController>();
    if (car) {
        // Each rating point above stock adds one to the top speed: 200 with a stock rating of 300
        // and a stored one of 320 gives 220. The sum overwrites maxSpeed, so running it twice
        // would add the gain twice.
        CarSpeed = static_cast<int>(car->maxSpeed) + CarPR - StockPR;
        car->maxSpeed = static_cast<float>(CarSpeed);
    }

    const bool welcome = GameManager::GameType == game_type::kWelcome;
    if (welcome || EnemyPR < CarPR) {
        WinStatus = 2;
        isWin = true;
        EnemySpeed = CarSpeed - (welcome ? kWelcomeHandicap : Random::Range(7, 15));
    } else {
        WinStatus = 0;
        isWin = false;
        EnemySpeed = CarSpeed + Random::Range(80, 120);
        if (Enemy) Enemy->engineTorque = kLosingTorque;
    }
    if (Enemy) Enemy->maxSpeed = static_cast<float>(EnemySpeed);
}

SL_REGISTER(GetUpgrades)
void GetUpgrades::Reflect(ClassInfo<GetUpgrades>& c) {
    using T = GetUpgrades;
    c.Name("GetUpgrades")
        .Field("CarName", &T::CarName)
        .Field("NosLvl", &T::NosLvl)
        .Field("CarPR", &T::CarPR)
        .Field("StockPR", &T::StockPR)
        .Field("CarSpeed", &T::CarSpeed)
        .Field("isWin", &T::isWin)
        .Field("WinStatus", &T::WinStatus)
        .Field("Enemy", &T::Enemy)
        .Field("EnemySpeed", &T::EnemySpeed)
        .Field("EnemyActivator", &T::EnemyActivator)
        .Field("EnemyPR", &T::EnemyPR);
}

}  // namespace sl
