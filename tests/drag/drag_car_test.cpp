/*
 * Checks the numbers behind a drag race: gear caps, speed multipliers, ratings, nitro, braking and
 * the opponent's graded gear changes. The tests build the player's car with MakeCar, add an
 * opponent with MakeOpponent where one is needed, step frames and read the controllers' public
 * fields. Upgrade levels and ratings reach the cars through ProfileStore and GameManager, so they
 * have to be written before the cars are built. The table tests make an Engine for each row, so
 * that no car of one row is still there in the next.
 */
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Speed caps for gears 1 to 5, so gear 1 reads index 0. Kept apart from the car's own list because
// the upgrades change that one, and the tests need the plain values to compare with.
const std::vector<int> kGears = {10, 12, 14, 16, 18};

// The player's car alone on a strip with a finish 400 m ahead, and optionally an opponent.
class DragCarTest : public test::GameTest {
protected:
    DragCarTest() : GameTest({.seed = 5, .widgets = false}) {}

    // Builds into Engine::Current(), while Run steps the fixture's engine; a test with a local
    // Engine therefore has to call that one's Frame itself. The fields are filled after
    // AddComponent, yet CarPR is already worked out from StockPR when this returns, so the whole
    // set-up has to stay inside the batch.
    FF_DragCarController* MakeCar(int stockPR = 200) {
        FF_DragCarController* made = nullptr;
        Engine::Current().BuildBatch([&] {
            finish = GameObject::Create("Finish");
            finish->transform()->SetPosition({0, 0, 400});
            GameObject* obj = GameObject::Create("Car");
            obj->SetTag("Player");
            made = obj->AddComponent<FF_DragCarController>();
            made->CarName = "TEST";
            made->StockPR = stockPR;
            made->GearSpeed = kGears;
            made->BrakePower = 10;
            made->MaxSpeed = 130;
            made->FinisObj = finish->transform();
            made->Nos_Multiplier = {3.0f, 3.5f, 4.0f};
            body = GameObject::Create("Body", obj);
            auto* bodyAnim = body->AddComponent<Animation>();
            // With automatic play off, shiftClip->enabled turns true only when something plays the
            // clip, and BodyRocksOnlyFromTheSecondUpshiftOn relies on that.
            bodyAnim->playAutomatically = false;
            shiftClip = bodyAnim->AddClip("CarShift", AnimationClip("CarShift", 1.0f));
            body->GetComponent<Animation>()->AddClip("CarBrake", AnimationClip("CarBrake", 1.0f));
            made->Anim = body;
        });
        return made;
    }

    // Call MakeCar first: finish is null until then and is dereferenced here. The caps of 1 differ
    // from everything in kGears, so a test can see whether the opponent really took over the
    // player's caps in its first frame.
    FF_DragAIController* MakeOpponent(bool easy, bool medium, bool boss) {
        FF_DragAIController* made = nullptr;
        Engine::Current().BuildBatch([&] {
            GameObject* obj = GameObject::Create("Opponent");
            obj->SetTag("Enemy");
            made = obj->AddComponent<FF_DragAIController>();
            made->GearSpeed = {1, 1, 1, 1, 1};
            made->isEasy = easy;
            made->isMedium = medium;
            made->isBoss = boss;
            made->FinisObj = finish->transform();
        });
        return made;
    }

    void Run(float seconds) {
        // Rounded, not truncated, because the division can land just under a whole number and lose
        // a frame: 0.85 s has to give 51 frames.
        int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    GameObject* finish = nullptr;
    GameObject* body = nullptr;
    AnimationState* shiftClip = nullptr;
};

// Level 1 of either upgrade adds 1 to each cap, 0.2 to the early and 0.1 to the perfect multiplier
// per run of CheckWin; level 2 adds 2, 0.2 and 0.2. Any other level in the table adds nothing.
// With an opponent in the race CheckWin runs twice, so levels 2 and 2 give caps +8, early 1.5 + 4
// * 0.2 = 2.3 and perfect 8 + 4 * 0.2 = 8.8.
TEST_F(DragCarTest, UpgradeBonusesCountTwicePerRace) {
    struct Case {
        int engineLvl, gearLvl;
        int capBonus;          // per gear, after both runs of CheckWin
        float early, perfect;  // multipliers after both runs
    };
    const Case cases[] = {
        {0, 0, 0, 1.5f, 8.0f}, {1, 0, 2, 1.9f, 8.2f}, {0, 1, 2, 1.9f, 8.2f},
        {2, 0, 4, 1.9f, 8.4f}, {1, 1, 4, 2.3f, 8.4f}, {2, 2, 8, 2.3f, 8.8f},
        {3, 0, 0, 1.5f, 8.0f}, {3, 2, 4, 1.9f, 8.4f}, {-1, 7, 0, 1.5f, 8.0f},
    };
    for (const Case& c : cases) {
        FreshProfile();
        ProfileStore::SetInt(keys::CarKey("TEST", keys::kEngineLvl), c.engineLvl);
        ProfileStore::SetInt(keys::CarKey("TEST", keys::kGearLvl), c.gearLvl);
        Engine fresh;
        FF_DragCarController* car = MakeCar();
        MakeOpponent(false, false, true);
        fresh.Frame(kFrame);  // the opponent's first run calls CheckWin again
        for (size_t i = 0; i < kGears.size(); ++i)
            EXPECT_EQ(car->GearSpeed[i], kGears[i] + c.capBonus) << c.engineLvl << "/" << c.gearLvl << " gear " << i;
        EXPECT_NEAR(car->Early_multiplier, c.early, 1e-5f) << c.engineLvl << "/" << c.gearLvl;
        EXPECT_NEAR(car->Perfect_multiplier, c.perfect, 1e-5f) << c.engineLvl << "/" << c.gearLvl;
        // The late multiplier stays at its base whatever the upgrades.
        EXPECT_FLOAT_EQ(car->late_multiplier, 0.5f);
    }
}

// A stored rating of 0 counts like none at all, so both give the stock 200. The comparison is "at
// least": 260 against 260 wins, against 261 it loses.
TEST_F(DragCarTest, RatingFallsBackToStockAndATieOutranks) {
    struct Case {
        bool stored;
        int storedPR;
        int enemyPR;
        int carPR;
        bool isWin;
    };
    const Case cases[] = {
        {false, 0, 150, 200, true},  {true, 0, 150, 200, true},    {true, 260, 250, 260, true},
        {true, 260, 260, 260, true}, {true, 260, 261, 260, false}, {false, 0, 201, 200, false},
    };
    for (const Case& c : cases) {
        FreshProfile();
        if (c.stored) ProfileStore::SetInt(keys::CarKey("TEST", keys::kCarPR), c.storedPR);
        GameManager::EnemyPR = c.enemyPR;
        Engine fresh;
        // No frame follows: rating and verdict are settled as soon as the car is built, so the
        // enemy's rating must be in GameManager before this call.
        FF_DragCarController* car = MakeCar(200);
        EXPECT_EQ(car->CarPR, c.carPR) << c.storedPR << " vs " << c.enemyPR;
        EXPECT_EQ(car->EnemyPR, c.enemyPR);
        EXPECT_EQ(car->isWin, c.isWin) << c.storedPR << " vs " << c.enemyPR;
    }
}

TEST_F(DragCarTest, SpeedGrowsAtTheGradedRateUpToTheGearCapAndMovesTheCar) {
    FF_DragCarController* car = MakeCar();
    engine->Frame(kFrame);
    car->PerfectShift();  // the graded launch
    car->EnableControls();
    EXPECT_EQ(car->currentgear, 1);
    Run(0.8f);  // the launch's gear change holds the speed
    EXPECT_FLOAT_EQ(car->currentSpeed, 0);
    // The hold is over shortly before this run starts, so growth at 8 a second for about 0.5 s
    // gives 4; the tolerance takes up the few frames in between.
    Run(0.5f);
    EXPECT_NEAR(car->currentSpeed, 4.0f, 0.25f) << "8 units per second";
    Run(2.0f);
    EXPECT_GE(car->currentSpeed, 10.0f);
    // The cap may be passed by the one step that crosses it, at most 8 * 0.02 = 0.16.
    EXPECT_LT(car->currentSpeed, 10.0f + 8 * 0.02f + 1e-4f) << "stops growing at the first gear's cap";
    float z = car->transform()->position().z;
    Run(1.0f);
    // Road speed is the gear's cap times currentSpeed / 10. In first gear at full speed that is 10
    // * 10 / 10, or 10 m in this second.
    EXPECT_NEAR(car->transform()->position().z - z, 10.0f * car->currentSpeed / 10.0f, 0.2f);
    EXPECT_NEAR(car->percent, static_cast<int>(car->transform()->position().z / 400 * 100), 1);
}

TEST_F(DragCarTest, BodyRocksOnlyFromTheSecondUpshiftOn) {
    FF_DragCarController* car = MakeCar();
    engine->Frame(kFrame);
    car->PerfectShift();  // launch: gear 0 to 1
    car->EnableControls();
    EXPECT_FALSE(shiftClip->enabled);
    Run(1.0f);
    car->PerfectShift();  // 1 to 2
    EXPECT_FALSE(shiftClip->enabled);
    Run(1.0f);
    car->PerfectShift();  // 2 to 3
    EXPECT_TRUE(shiftClip->enabled);
    EXPECT_FLOAT_EQ(shiftClip->speed, 4.5f);
}

TEST_F(DragCarTest, NitroRaisesTheRateButNotTheCap) {
    FF_DragCarController* car = MakeCar();
    engine->Frame(kFrame);
    car->EarlyShift();
    car->EnableControls();
    Run(0.85f);
    float before = car->currentSpeed;
    car->NosStarted = true;
    Run(0.1f);
    // At the early rate of 1.5 the car would gain about 0.15 in 0.1 s without nitro. The 0.375
    // asked for here needs an average factor above 2.5, on its way down from 3.
    EXPECT_GT(car->currentSpeed - before, 1.5f * 0.1f * 2.5f) << "the factor starts at 3";
    EXPECT_LT(car->Nos_Multiplier[0], 3.0f) << "the level's factor burns down";
    Run(1.0f);
    EXPECT_FALSE(car->NosStarted) << "one burn, ended when the factor reaches 1";
    EXPECT_LE(car->Nos_Multiplier[0], 1.0f);
    // At 1.5 a second the cap of 10 takes about 6.7 s to reach, so this run is long enough to get
    // there and show that the burn did not lift it.
    Run(6.0f);
    EXPECT_LT(car->currentSpeed, 10.0f + 0.1f);
}

// Level 9 is past the three entries, so index 2 is used. Only that entry drops below its 4.0, and
// the first one stays untouched.
TEST_F(DragCarTest, ANitroLevelBeyondTheListBurnsTheLastEntry) {
    ProfileStore::SetInt(keys::CarKey("TEST", keys::kNitroLvl), 9);
    FF_DragCarController* car = MakeCar();
    engine->Frame(kFrame);
    car->PerfectShift();
    car->EnableControls();
    Run(0.85f);
    car->NosStarted = true;
    Run(0.1f);
    EXPECT_LT(car->Nos_Multiplier[2], 4.0f);
    EXPECT_FLOAT_EQ(car->Nos_Multiplier[0], 3.0f);
}

TEST_F(DragCarTest, BrakesToAStopAfterTheFinish) {
    FF_DragCarController* car = MakeCar();
    engine->Frame(kFrame);
    car->PerfectShift();
    car->EnableControls();
    Run(3.0f);
    car->StopCar();
    EXPECT_TRUE(car->isHandbrake);
    Run(0.5f);
    // Braking takes time: the car still rolls half a second after StopCar, and move goes false
    // once the speed is nearly gone, not exactly zero. From then on the position is frozen.
    EXPECT_TRUE(car->move);
    Run(3.0f);
    EXPECT_FALSE(car->move);
    EXPECT_LT(car->currentSpeed, 0.2f);
    float z = car->transform()->position().z;
    Run(1.0f);
    EXPECT_FLOAT_EQ(car->transform()->position().z, z);
}

TEST_F(DragCarTest, OpponentCopiesThePlayersCapsAndRatesByTheRatingComparison) {
    struct Case {
        int enemyPR;
        bool isWin;
        int capStep;
        float early, perfect;
        int meterUpAtLaunch;
    };
    const Case cases[] = {
        {150, true, -1, 1.5f, 8.0f, 27},   // the player outranks: one step slower, own rates
        {200, true, -1, 1.5f, 8.0f, 27},   // a tie counts as outranking
        {250, false, +1, 1.7f, 8.5f, 38},  // outranked: one step faster, better rates
    };
    for (const Case& c : cases) {
        FreshProfile();
        GameManager::EnemyPR = c.enemyPR;
        Engine fresh;
        FF_DragCarController* car = MakeCar(200);
        FF_DragAIController* ai = MakeOpponent(false, true, false);
        // The opponent derives its caps and rates in this frame, from the car's own GearSpeed and
        // the rating comparison, so nothing about it can be checked earlier.
        fresh.Frame(kFrame);
        EXPECT_EQ(ai->isWin, c.isWin) << c.enemyPR;
        for (size_t i = 0; i < kGears.size(); ++i)
            EXPECT_EQ(ai->GearSpeed[i], car->GearSpeed[i] + c.capStep) << c.enemyPR;
        EXPECT_NEAR(ai->Early_multiplier, c.early, 1e-5f) << c.enemyPR;
        EXPECT_NEAR(ai->Perfect_multiplier, c.perfect, 1e-5f) << c.enemyPR;
        EXPECT_FLOAT_EQ(ai->late_multiplier, 0.5f);
        ai->EnableControls();
        EXPECT_EQ(ai->MeterUp, c.meterUpAtLaunch) << c.enemyPR;
    }
}

// The flags are tested in the order easy, medium, boss, and the first one set decides. Shares are
// in fifteenths, so easy should give about 3200 early, 1200 perfect and 1600 late grades in 6000
// draws. The tolerance of 0.025 is nearly four standard deviations at that count.
TEST_F(DragCarTest, EachDifficultyDrawsItsGradeOdds) {
    struct Case {
        const char* name;
        bool easy, medium, boss;
        double early, perfect, late;  // expected shares
    };
    const Case cases[] = {
        {"easy", true, false, false, 8 / 15.0, 3 / 15.0, 4 / 15.0},
        {"medium", false, true, false, 4 / 15.0, 11 / 15.0, 0},
        {"boss", false, false, true, 0, 1, 0},
        {"easy wins over the others", true, true, true, 8 / 15.0, 3 / 15.0, 4 / 15.0},
        {"medium wins over boss", false, true, true, 4 / 15.0, 11 / 15.0, 0},
    };
    constexpr int kDraws = 6000;
    for (const Case& c : cases) {
        Engine fresh;
        MakeCar();
        FF_DragAIController* ai = MakeOpponent(c.easy, c.medium, c.boss);
        fresh.Frame(kFrame);
        int early = 0, perfect = 0, late = 0;
        for (int i = 0; i < kDraws; ++i) {
            // Back to gear 0 so that every draw is the same first change, and the multiplier to 0
            // so that a grade left from the last draw cannot be counted again.
            ai->currentgear = 0;
            ai->RMP_Multiplier = 0;
            ai->ChangeGear();
            ASSERT_EQ(ai->currentgear, 1) << c.name << ": every draw grades";
            if (ai->RMP_Multiplier == ai->Early_multiplier)
                ++early;
            else if (ai->RMP_Multiplier == ai->Perfect_multiplier)
                ++perfect;
            else if (ai->RMP_Multiplier == ai->late_multiplier)
                ++late;
        }
        EXPECT_NEAR(early / double(kDraws), c.early, 0.025) << c.name;
        EXPECT_NEAR(perfect / double(kDraws), c.perfect, 0.025) << c.name;
        EXPECT_NEAR(late / double(kDraws), c.late, 0.025) << c.name;
        // A share of 0 or 1 has to hold exactly; the tolerance above would let a few stray grades
        // through.
        if (c.perfect == 1) {
            EXPECT_EQ(perfect, kDraws) << c.name;
        }
        if (c.late == 0) {
            EXPECT_EQ(late, 0) << c.name;
        }
    }
}

// With no flag set no grade is ever drawn: the multiplier stays 0, the gear stays 0 and changeNow
// stays pending, so the opponent stands at its start although its controls are on.
TEST_F(DragCarTest, OpponentWithoutADifficultyNeverMoves) {
    MakeCar();
    FF_DragAIController* ai = MakeOpponent(false, false, false);
    engine->Frame(kFrame);
    Vector3 start = ai->transform()->position();
    ai->EnableControls();
    Run(5.0f);
    EXPECT_EQ(ai->currentgear, 0);
    EXPECT_FLOAT_EQ(ai->RMP_Multiplier, 0);
    EXPECT_TRUE(ai->changeNow);
    EXPECT_EQ(ai->transform()->position(), start);
}

}  // namespace
}  // namespace sl
