// The time slip of whole races on the day strip, driven by the scripted pilot, against the cars' own
// motion step by step; why a lost run was lost; and where slips are kept.
#include "drag/time_slip.h"

#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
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
#include "drag/time_slip_book.h"
#include "drag/time_slip_recorder.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <vector>

namespace sl {
namespace {

// One fixed step a frame, so the test sees the cars after every step of their motion.
constexpr float kStep = 0.02f;

// Where a car was after each step from the green, along its lane.
struct Track {
    Vector3 start, forward;
    std::vector<float> covered{0.0f};
    float Along(const Vector3& p) const {
        Vector3 d = p - start;
        return d.x * forward.x + d.y * forward.y + d.z * forward.z;
    }
    // When it passed `d`, between the two steps around it (seconds from the green).
    float PassedAt(float d) const {
        for (size_t i = 1; i < covered.size(); ++i)
            if (covered[i - 1] < d && covered[i] >= d)
                return kStep * (i - 1 + (d - covered[i - 1]) / (covered[i] - covered[i - 1]));
        return -1;
    }
    // When it reaches `d` past its last free step, carried on at that step's speed.
    float ReachesAt(float d) const {
        size_t n = covered.size() - 1;
        return kStep * n + (d - covered[n]) / ((covered[n] - covered[n - 1]) / kStep);
    }
    float FirstMove() const {
        for (size_t i = 1; i < covered.size(); ++i)
            if (covered[i] > covered[i - 1]) return kStep * (i - 1);
        return -1;
    }
};

class TimeSlipTest : public test::GameTest {
protected:
    TimeSlipTest() : GameTest({.physics = true, .widgets = false}) {}
    void SetUp() override { ProfileStore::SetString(keys::kShowTut, keys::kDone); }

    void Build(int car, uint64_t seed, const char* skill) {
        CarActivatorRecord::PlayerIndex = car;
        CarActivatorRecord::EnemyIndex = car;
        GameManager::EnemyPR = CarRoster::Game().Find(car)->StockPR;
        NewEngine(seed);
        engine->BuildBatch([&] {
            race = BuildDragRace(DragStripPlan{});
            if (skill) pilot = DragPilot::Seat(race, skill);
        });
        engine->Frame(kStep);
        race.raceContinue->OnClick();
    }
    void RunToGreen() {
        for (int i = 0; i < 50 * 30 && !race.meter->launched; ++i) engine->Frame(kStep);
        ASSERT_TRUE(race.meter->launched);
        auto take = [](Track& t, Transform& car) {
            t.start = car.position();
            t.forward = car.forward();
        };
        take(mine, *race.Player()->transform());
        take(theirs, *race.Enemy()->transform());
    }
    // Steps until the player's car brakes past the line and the rival has crossed too.
    void RunToTheLine() {
        for (int i = 0; i < 50 * 60; ++i) {
            engine->Frame(kStep);
            if (!race.Player()->isHandbrake) mine.covered.push_back(mine.Along(race.Player()->transform()->position()));
            if (!race.Enemy()->isHandbrake)
                theirs.covered.push_back(theirs.Along(race.Enemy()->transform()->position()));
            if (race.Player()->isHandbrake && race.Enemy()->isHandbrake) break;
        }
        for (int i = 0; i < 5; ++i) engine->Frame(kStep);
    }

    // The perfect pilot in car 5 against its medium rival, seed 4.
    const TimeSlip& PerfectRun() {
        Build(5, 4, "perfect");
        RunToGreen();
        RunToTheLine();
        return race.slipRecorder->Slip();
    }

    DragRace race;
    DragPilot* pilot = nullptr;
    Track mine, theirs;
};

TEST_F(TimeSlipTest, TheSplitsAreWhereTheCarsOwnStepsPassThem) {
    const TimeSlip& s = PerfectRun();
    ASSERT_TRUE(s.finished);
    float reaction = mine.FirstMove();
    EXPECT_NEAR(s.reaction, reaction, 1e-4f);
    struct Split {
        const char* name;
        float distance;
        float slip;
    };
    for (const Split& split :
         {Split{"60 ft", TimeSlip::kSixtyFoot, s.sixtyFoot}, Split{"330 ft", TimeSlip::kThreeThirty, s.threeThirty},
          Split{"1/8 mile", s.stripLength * 0.5f, s.eighth}})
        EXPECT_NEAR(split.slip, mine.PassedAt(split.distance) - reaction, 1e-4f) << split.name;
    // The line: the finish trigger stops the car a little short of it, so the run is carried on.
    EXPECT_NEAR(s.quarter, mine.ReachesAt(s.stripLength) - reaction, 1e-3f);
    // The seeded run's figures.
    EXPECT_FLOAT_EQ(s.reaction, 0.79999977f) << "the launch's gear change holds the car";
    EXPECT_FLOAT_EQ(s.sixtyFoot, 1.8822315f);
    EXPECT_FLOAT_EQ(s.threeThirty, 4.9505129f);
    EXPECT_FLOAT_EQ(s.eighth, 7.0544949f);
    EXPECT_FLOAT_EQ(s.quarter, 9.9378548f);
    EXPECT_FLOAT_EQ(s.trapSpeed, 72.981262f);
    ASSERT_EQ(s.grades.size(), 5u) << "the launch and four shifts";
    EXPECT_EQ(s.grades[0].fromGear, 0);
    EXPECT_EQ(s.grades[4].toGear, 5);
    for (const auto& g : s.grades) EXPECT_EQ(g.grade, shiftbands::Grade::Perfect);
    EXPECT_EQ(s.grades[0].rpm, 5503) << "the pilot hovers the needle about 0.554 for the launch";
    EXPECT_EQ(s.nitroGear, 2);
}

TEST_F(TimeSlipTest, TheMarginIsTheRivalsTimeAtTheLineAgainstThePlayersAndTheGroundItLacked) {
    const TimeSlip& s = PerfectRun();
    ASSERT_TRUE(s.won);
    EXPECT_TRUE(race.Enemy()->isHandbrake) << "the rival brakes once it is past the line too";
    EXPECT_FALSE(race.slipRecorder->Recording) << "done once the rival crossed";
    EXPECT_GT(s.marginTime, 0);
    EXPECT_FLOAT_EQ(s.marginTime, 3.4361534f);
    // The rival's own steps, carried on at their last speed to the line, and where they were when the
    // player crossed.
    float atLine = s.reaction + s.quarter;
    float rivalThen = 0;
    for (size_t i = 1; i < theirs.covered.size(); ++i)
        if (kStep * i >= atLine) {
            float f = (atLine - kStep * (i - 1)) / kStep;
            rivalThen = theirs.covered[i - 1] + f * (theirs.covered[i] - theirs.covered[i - 1]);
            break;
        }
    EXPECT_NEAR(s.marginDistance, s.stripLength - rivalThen, 0.01f);  // the clocks sum their steps apart
    // What was kept is the finished slip, once: the rival's crossing replaced the first copy.
    std::vector<TimeSlip> kept = slipbook::SlipsOf(s.car);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FLOAT_EQ(kept[0].marginTime, s.marginTime);
    EXPECT_FLOAT_EQ(slipbook::BestQuarter(s.car, ""), s.quarter);
}

TEST_F(TimeSlipTest, TheReactionRunsFromTheGreenToTheCarsFirstMove) {
    // Nobody holds the gas: the launch goes ungraded and the car waits in first for its first shift,
    // which holds its speed for the gear change before it moves.
    Build(3, 4, nullptr);
    RunToGreen();
    float shiftAt = -1;
    auto* gear = race.gearButton->GetComponent<Button>();
    for (int i = 1; i < 50 * 10 && shiftAt < 0; ++i) {
        engine->Frame(kStep);
        mine.covered.push_back(mine.Along(race.Player()->transform()->position()));
        if (race.meter->GasFill->fillAmount >= 0.74f && gear->gameObject()->ActiveInHierarchy()) {
            gear->Click();
            shiftAt = kStep * i;
        }
    }
    ASSERT_GT(shiftAt, 0);
    RunToTheLine();
    const TimeSlip& s = race.slipRecorder->Slip();
    EXPECT_NEAR(s.reaction, mine.FirstMove(), 1e-4f);
    EXPECT_NEAR(s.reaction, shiftAt + 0.8f, kStep + 1e-4f);
    ASSERT_FALSE(s.grades.empty());
    EXPECT_EQ(s.grades[0].fromGear, 1) << "no launch grade: the first grade is the 1-2 shift";
    EXPECT_EQ(s.grades[0].grade, shiftbands::Grade::Perfect);
    EXPECT_EQ(s.nitroGear, 0);
}

TimeSlip Lost() {
    TimeSlip s;
    s.finished = true;
    s.reaction = 0.8f;  // the launch's own gear change
    s.nitroGear = 2;
    s.marginTime = -0.31f;
    return s;
}

TimeSlip::Grade Shift(int from, shiftbands::Grade grade, float rate, float climbTime, float in, float out) {
    TimeSlip::Grade g;
    g.fromGear = from;
    g.toGear = from + 1;
    g.grade = grade;
    g.rate = rate;
    g.perfectRate = 8;
    g.climbTime = climbTime;
    g.speedIn = in;
    g.speedOut = out;
    return g;
}

TEST(WhyILost, NamesTheCauseThatCostTheMost) {
    using G = shiftbands::Grade;
    struct Case {
        const char* what;
        TimeSlip slip;
        const char* why;
    };
    std::vector<Case> cases;
    {
        TimeSlip s = Lost();
        s.reaction = 1.21f;                                   // 0.41 s past the launch's gear change
        s.grades = {Shift(1, G::Early, 1.5f, 0.5f, 10, 20)};  // (10 x 0.406 / 2) / 20 = 0.10 s
        cases.push_back({"a slow reaction", s, "late launch: 1.21 s reaction"});
    }
    {
        TimeSlip s = Lost();
        s.reaction = 1.0f;
        // (12 x 2 x 0.8125 / 2) / 16 = 0.61 s against the late launch's (4 x 1 x 0.9375 / 2) / 4.
        s.grades = {Shift(0, G::Late, 0.5f, 1, 0, 4), Shift(2, G::Early, 1.5f, 2, 4, 16),
                    Shift(3, G::Perfect, 8, 3, 16, 30)};
        cases.push_back({"an early shift", s, "early shift 2\u21923 cost 0.6 s"});
    }
    {
        TimeSlip s = Lost();
        s.nitroGear = 0;
        s.nitroFactor = 2.6f;
        s.nitroBurn = 3.2f;  // 1.6^2 / 6.4 = 0.4 s
        cases.push_back({"the nitro left unused", s, "no nitro: worth 0.4 s"});
    }
    {
        TimeSlip s = Lost();
        s.grades = {Shift(0, G::Perfect, 8, 1, 0, 10), Shift(1, G::Late, 0.5f, 0.02f, 10, 10.1f)};
        cases.push_back({"nothing worth naming", s, "a clean run: the rival's car was 0.31 s quicker"});
    }
    for (const Case& c : cases) EXPECT_EQ(WhyILost(c.slip), c.why) << c.what;

    TimeSlip won = Lost();
    won.won = true;
    won.reaction = 2;
    EXPECT_EQ(WhyILost(won), "") << "a won run needs no reason";
}

TEST_F(TimeSlipTest, TheLastTenSlipsOfACarAreKeptNewestFirstWithItsBestPerStrip) {
    auto slip = [](const char* car, const char* strip, float quarter) {
        TimeSlip s;
        s.car = car;
        s.strip = strip;
        s.finished = true;
        s.quarter = quarter;
        s.grades = {Shift(0, shiftbands::Grade::Early, 1.5f, 1, 0, 9)};
        s.trace = {{0, 2000, 0}, {0.1f, 5500, 1.5f}};
        return s;
    };
    for (int i = 0; i < 12; ++i) slipbook::Keep(slip("ZR3", "DragTrack", 12.0f - i * 0.1f));
    slipbook::Keep(slip("ZR3", "Tunnel", 14.5f));
    slipbook::Keep(slip("ZR3", "Tunnel", 14.9f), true);  // the same run again, with its final margin
    slipbook::Keep(slip("Kestrel", "DragTrack", 9.0f));
    std::vector<TimeSlip> kept = slipbook::SlipsOf("ZR3");
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept[0].strip, "Tunnel");
    EXPECT_FLOAT_EQ(kept[0].quarter, 14.9f);
    EXPECT_FLOAT_EQ(kept[1].quarter, 10.9f);
    EXPECT_FLOAT_EQ(kept[9].quarter, 11.7f);
    EXPECT_EQ(kept[1].grades.size(), 1u);
    EXPECT_EQ(kept[1].trace.size(), 2u);
    EXPECT_EQ(kept[1].trace[1].rpm, 5500);
    EXPECT_FLOAT_EQ(slipbook::BestQuarter("ZR3", "DragTrack"), 10.9f);
    EXPECT_FLOAT_EQ(slipbook::BestQuarter("ZR3", "Tunnel"), 14.5f) << "the best is kept though the slip was replaced";
    EXPECT_FLOAT_EQ(slipbook::BestQuarter("Kestrel", "DragTrack"), 9.0f);
    EXPECT_FLOAT_EQ(slipbook::BestQuarter("Kestrel", "Tunnel"), -1.0f);

    // A damaged store reads as no slips, and the next run starts it again.
    ProfileStore::SetString(keys::CarKey("ZR3", keys::kTimeSlips), "[{\"car\": 3}, 7, ");
    EXPECT_TRUE(slipbook::SlipsOf("ZR3").empty());
    slipbook::Keep(slip("ZR3", "DragTrack", 11.0f));
    EXPECT_EQ(slipbook::SlipsOf("ZR3").size(), 1u);
    EXPECT_FALSE(SlipFromText("{\"car\":\"ZR3\"}").has_value());
}

}  // namespace
}  // namespace sl
