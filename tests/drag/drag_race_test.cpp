// Whole races on the day strip, driven through the race's own controls by the scripted pilot.
#include "career/mission_reward.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_pilot.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "track/race_timer.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct RaceResult {
    bool won = false;
    float playerTime = 0;  // race clock when the player's car crossed the line
    int shifts = 0;
};

class DragRaceTest : public test::GameTest {
protected:
    DragRaceTest() : GameTest({.physics = true, .widgets = false}) {}
    void SetUp() override { ProfileStore::SetString(keys::kShowTut, keys::kDone); }

    // Runs one race to its end and returns a snapshot of it. The two cars and the opponent's
    // rating go into the global records before the strip is built; a negative enemyPR means the
    // enemy car's own StockPR from the roster. Each call replaces the engine, so race and pilot
    // refer to the latest run only.
    RaceResult Race(int player, int enemy, const std::string& skill, uint64_t seed, int enemyPR = -1) {
        CarActivatorRecord::PlayerIndex = player;
        CarActivatorRecord::EnemyIndex = enemy;
        GameManager::EnemyPR = enemyPR >= 0 ? enemyPR : CarRoster::Game().Find(enemy)->StockPR;
        NewEngine(seed);
        engine->BuildBatch([&] {
            race = BuildDragRace(DragStripPlan{});
            pilot = DragPilot::Seat(race, skill);
        });
        // One frame first, so the freshly built objects have started before the continue button is
        // pressed.
        engine->Frame(kFrame);
        race.raceContinue->OnClick();
        RaceResult r;
        // The player's handbrake goes on at the finish, which ends the loop. The bound is 60 * 80
        // = 4800 frames, or 80 simulated seconds, so a car that never arrives cannot hang the
        // test; the results are then read as they stand.
        for (int i = 0; i < 60 * 80 && !(race.Player()->isHandbrake); ++i) engine->Frame(kFrame);
        r.playerTime = race.raceTimer->timecount;
        r.won = race.finishLine->win;
        r.shifts = pilot->shifts;
        return r;
    }

    DragRace race;
    DragPilot* pilot = nullptr;
};

// Both sides drive the same car, and the seed comes from the car's index, so each car keeps its
// own seed.
TEST_F(DragRaceTest, APerfectRunLastsNineToFourteenSecondsInEveryCar) {
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        RaceResult r = Race(car.index, car.index, "perfect", 100 + car.index);
        EXPECT_GE(r.playerTime, 9.0f) << car.CarName;
        EXPECT_LE(r.playerTime, 14.0f) << car.CarName;
        // The launch gives first gear, so four shifts must end in fifth.
        EXPECT_EQ(r.shifts, 4) << car.CarName;
        EXPECT_EQ(race.Player()->currentgear, 5) << car.CarName;
    }
}

TEST_F(DragRaceTest, PerfectDriverBeatsAnEqualMediumOpponentAndASloppyOneDoesNot) {
    // Over 16 seeds: the sloppy driver's odds are about one in five (the simulator's 40 runs), so a
    // handful of lucky wins is still a loss overall.
    int perfectWins = 0, sloppyWins = 0;
    // Both drivers meet the same 16 seeds. The limits leave room for chance: one loss for the
    // perfect driver, six wins for the sloppy one.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        perfectWins += Race(5, 5, "perfect", seed).won;
        sloppyWins += Race(5, 5, "sloppy", seed).won;
    }
    EXPECT_GE(perfectWins, 15);
    EXPECT_LE(sloppyWins, 6);
}

TEST_F(DragRaceTest, WonRacePaysAndTheRewardCardLeadsToTheGarage) {
    GameManager::myBonus = 2500;
    GameManager::GameType = "Mission";
    GameManager::MissionIndex = 0;
    GameManager::MissionName = "Mission0";
    RaceResult r = Race(3, 3, "perfect", 4);
    ASSERT_TRUE(r.won);
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
    EXPECT_TRUE(race.finishMenu->ActiveSelf());
    // Taken before the payout so the profile can be checked against them. With cops at 1850 the
    // money must come to 2500 + 1850 = 4350.
    int cops = race.scoreManager->CopScore, drift = race.scoreManager->DriftScore;
    EXPECT_EQ(cops, 50 + 4 * 450) << "a perfect launch and four perfect shifts";
    race.finishMenu->transform()->Find("FinishContinue")->gameObject()->GetComponent<Button>()->Click();
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 2500 + cops);
    EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), drift);
    EXPECT_EQ(ProfileStore::GetInt(keys::kCurrentMission), 1);
    EXPECT_TRUE(GameManager::FromStory);
    ASSERT_TRUE(race.rewardScreen->ActiveSelf());
    race.missionReward->FlipCard->GetComponent<Button>()->Click();
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
    // The card may pay in mod points or in tokens, so the two are added and the sum only has to
    // exceed the drift points already paid.
    EXPECT_GT(ProfileStore::GetInt(keys::kModPoints) + ProfileStore::GetInt(keys::kToken), drift);
    ASSERT_TRUE(race.missionReward->ContinueButton->ActiveSelf());
    race.missionReward->ContinueButton->GetComponent<Button>()->Click();
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
}

}  // namespace
}  // namespace sl
