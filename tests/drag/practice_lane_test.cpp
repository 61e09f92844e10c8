// The practice lane: a run alone that pays and stores nothing, in slow motion if asked, with its
// launches and shifts counted and the launch drill starting over past 60 ft.
#include "drag/practice_lane.h"

#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_pilot.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/finish_line.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "drag/time_slip_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> EveryKey() {
    std::vector<std::string> all;
    for (const PrefEntry& e : ProfileStorage::ProfileEntries()) all.push_back(e.key + "=" + e.value.ToString());
    for (const PrefEntry& e : ProfileStorage::PlainEntries())
        all.push_back("plain " + e.key + "=" + e.value.ToString());
    return all;
}

class PracticeLaneTest : public test::GameTest {
protected:
    PracticeLaneTest() : GameTest({.physics = true, .widgets = false}) {}
    void SetUp() override {
        PracticeSession::Reset();
        ProfileStore::SetInt(keys::kMoney, 1200);
        ProfileStore::SetInt(keys::kSelectedIndex, 5);
    }
    void TearDown() override {
        PracticeSession::Reset();
        Time::timeScale = 1;
    }

    void Build() {
        GameManager::GameType = game_type::kPractice;
        GameManager::myBonus = 0;
        CarActivatorRecord::PlayerIndex = 5;
        CarActivatorRecord::EnemyIndex = 5;
        NewEngine(3);
        engine->BuildBatch([&] {
            race = BuildDragRace(DragStripPlan{});
            DragPilot::Seat(race);
        });
        engine->Frame(kFrame);
        race.raceContinue->OnClick();
    }
    // Frames until the car brakes past the line, watching the time scale on the way.
    void RunToTheLine() {
        for (int i = 0; i < 60 * 80 && !race.Player()->isHandbrake; ++i) {
            engine->Frame(kFrame);
            if (race.meter->launched && Time::timeScale != 0) scales.push_back(Time::timeScale);
        }
        ASSERT_TRUE(race.Player()->isHandbrake);
        for (int i = 0; i < 90; ++i) engine->Frame(kFrame);
    }

    DragRace race;
    std::vector<float> scales;
};

TEST_F(PracticeLaneTest, ARunAloneStoresNothingAndPaysNothing) {
    Build();
    // Building the car fills in its stock look, as every race and the garage do; the run adds nothing.
    std::vector<std::string> before = EveryKey();
    ASSERT_NE(race.practice, nullptr);
    EXPECT_EQ(race.Enemy(), nullptr) << "no rival on the practice lane";
    RunToTheLine();
    EXPECT_TRUE(race.finishLine->win);
    EXPECT_TRUE(race.finishMenu->ActiveSelf());
    race.finishLine->SaveScore();  // CONTINUE
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
    EXPECT_EQ(EveryKey(), before) << "no career, wallet, tutorial or slip key is written";
    EXPECT_TRUE(race.slipRecorder->Slip().finished) << "the slip is still shown";
    // The perfect pilot: one launch and four shifts, all perfect.
    EXPECT_EQ(PracticeSession::launches, 1);
    EXPECT_EQ(PracticeSession::perfectLaunches, 1);
    EXPECT_EQ(PracticeSession::shifts, 4);
    EXPECT_EQ(PracticeSession::perfectShifts, 4);
}

TEST_F(PracticeLaneTest, SlowMotionHalvesTheRacesTimeUntilTheLaneIsLeft) {
    PracticeSession::slowMotion = true;
    Build();
    RunToTheLine();
    ASSERT_FALSE(scales.empty());
    for (float s : scales) ASSERT_EQ(s, PracticeLane::kSlowMotion);
    // The timing windows go with the time: the needle's climb, the car and the clock all run on game
    // time, so the run takes as much game time as at full speed.
    float slowQuarter = race.slipRecorder->Slip().quarter;
    NewEngine();
    EXPECT_EQ(Time::timeScale, 1.0f) << "leaving the lane puts the time back";
    PracticeSession::slowMotion = false;
    scales.clear();
    Build();
    RunToTheLine();
    for (float s : scales) ASSERT_EQ(s, 1.0f);
    // Within what the pilot's finer frames in slow motion change (it looks at the needle twice as often).
    EXPECT_NEAR(race.slipRecorder->Slip().quarter, slowQuarter, 0.1f);
}

TEST_F(PracticeLaneTest, TheLaunchDrillStartsOverPastSixtyFeet) {
    PracticeSession::launchDrill = true;
    Build();
    for (int i = 0; i < 60 * 20 && !race.meter->launched; ++i) engine->Frame(kFrame);
    EXPECT_FALSE(PracticeSession::startAtOnce);
    for (int i = 0; i < 60 * 20 && race.slipRecorder->Slip().sixtyFoot < 0; ++i) engine->Frame(kFrame);
    ASSERT_GE(race.slipRecorder->Slip().sixtyFoot, 0);
    EXPECT_TRUE(PracticeSession::startAtOnce) << "the strip is loaded again, to start at once";
    EXPECT_EQ(PracticeSession::launches, 1);
}

}  // namespace
}  // namespace sl
