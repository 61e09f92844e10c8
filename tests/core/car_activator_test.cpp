/*
 * Checks which car model of a list CarActivator switches on for a given side, race form and game
 * type. BuildList sets up a list with its activator, and ActiveIndex then reads which model is on.
 * The activator chooses as soon as the list is built, so the static PlayerIndex, EnemyIndex and
 * GameType must be set before BuildList is called.
 */
#include "core/car_activator.h"

#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include "core_fixture.h"

namespace sl {

// Records when a car model's own creation handler ran.
class CarProbe : public Component {
    SL_COMPONENT(CarProbe)
public:
    void Awake() override { awoken = true; }
    bool awoken = false;
};
SL_REGISTER(CarProbe)
void CarProbe::Reflect(ClassInfo<CarProbe>& c) { c.Name("CarProbe"); }

namespace {

class CarActivatorTest : public test::CoreTest {
protected:
    // A list of four inactive car models and its activator, built as a scene builds them.
    std::vector<GameObject*> BuildList(const std::string& name, bool isAI, bool isDragRace) {
        std::vector<GameObject*> cars;
        // The batch holds back the creation handlers until the whole block has run. Without it the
        // activator could act before its Cars and flags are filled, and the probes could wake
        // before their cars are switched off.
        engine->BuildBatch([&] {
            GameObject* holder = GameObject::Create(name);
            for (int i = 0; i < 4; ++i) {
                GameObject* car = GameObject::Create(name + std::to_string(i), holder);
                car->AddComponent<CarProbe>();
                car->SetActive(false);
                cars.push_back(car);
            }
            auto* activator = holder->AddComponent<CarActivator>();
            for (GameObject* c : cars) activator->Cars.push_back(c);
            activator->isAI = isAI;
            activator->isDragRace = isDragRace;
        });
        return cars;
    }
    // Returns -1 when no car is active. A second active car fails the test, so the index returned
    // stands for the only one.
    static int ActiveIndex(const std::vector<GameObject*>& cars) {
        int found = -1;
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i]->ActiveSelf()) {
                EXPECT_EQ(found, -1) << "more than one car active";
                found = static_cast<int>(i);
            }
        return found;
    }
};

TEST_F(CarActivatorTest, ActivatesThePlayerAlwaysAndTheOpponentByRaceType) {
    // The player's car appears in every game type. The opponent's needs a type with a rival, and
    // TestDrive counts as one only on the drag strip.
    struct Case {
        bool isAI;
        bool isDragRace;
        const char* gameType;
        int expected;  // -1: no car
    } cases[] = {
        {false, false, "TimeTrial", 2}, {false, true, "TestDrive", 2},   {false, false, "Delivery", 2},
        {true, true, "Mission", 1},     {true, true, "Multiplayer", 1},  {true, true, "Welcome", 1},
        {true, true, "TestDrive", 1},   {true, true, "TimeTrial", -1},   {true, true, "Delivery", -1},
        {true, false, "Mission", 1},    {true, false, "Multiplayer", 1}, {true, false, "Welcome", 1},
        {true, false, "TestDrive", -1}, {true, false, "TimeTrial", -1},  {true, false, "Delivery", -1},
    };
    // The two indices differ, so the active car also shows which of them was read: 2 for the
    // player, 1 for the opponent.
    CarActivator::PlayerIndex = 2;
    CarActivator::EnemyIndex = 1;
    for (const Case& c : cases) {
        GameManager::GameType = c.gameType;
        auto cars = BuildList("Cars", c.isAI, c.isDragRace);
        int index = ActiveIndex(cars);
        EXPECT_EQ(index, c.expected) << c.gameType << (c.isAI ? " opponent" : " player")
                                     << (c.isDragRace ? " drag" : " street");
        if (index >= 0) {
            // No frame has run since the list was built, so the handler must have run during
            // activation itself.
            EXPECT_TRUE(cars[index]->GetComponent<CarProbe>()->awoken) << "its creation ran at once";
        }
        for (GameObject* car : cars) Destroy(car->Parent());
        // The frame carries out the destruction, so the next case starts without this list.
        engine->Frame(kFrame);
    }
}

TEST_F(CarActivatorTest, StreetTimeTrialRunsThePlayerAlone) {
    GameManager::GameType = "TimeTrial";
    CarActivator::PlayerIndex = 3;
    // 0 is a valid place in the list, so the missing opponent is due to the game type and not to a
    // bad index.
    CarActivator::EnemyIndex = 0;
    auto player = BuildList("PlayerCars", false, false);
    auto opponents = BuildList("EnemyCars", true, false);
    EXPECT_EQ(ActiveIndex(player), 3);
    EXPECT_EQ(ActiveIndex(opponents), -1);
}

TEST_F(CarActivatorTest, IndexOutsideTheListIsReportedAndActivatesNothing) {
    // The list has places 0 to 3 only. The player's side is used because no game type would keep
    // its car off.
    CarActivator::PlayerIndex = 7;
    auto cars = BuildList("PlayerCars", false, true);
    EXPECT_EQ(ActiveIndex(cars), -1);
    EXPECT_TRUE(Log::Contains("no car model at index 7"));
}

}  // namespace
}  // namespace sl
