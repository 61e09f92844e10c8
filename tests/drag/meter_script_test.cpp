/*
 * Checks the tachometer that grades launches and shifts, first its band limits as a plain function
 * and then the whole component over simulated frames. The needle angle sets the bar's fill, the
 * fill picks a band, and the band colours the bar; StarterLaunched and ShiftNow then grade by that
 * colour, not by the fill. A grade sets the car's acceleration, shows a pop-up and pays the score
 * keeper, at once or when the pop-up ends. Shifts come after StarterLaunched and EnableControls,
 * in that order.
 */
#include "drag/meter_script.h"

#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_shift_gear.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sl {
namespace {

using Band = MeterScript::Band;

// The first three are the grade colours and are matched by value. The authored white matches none
// of them, so a bar that still has it gives no grade.
constexpr Color kEarly{1, 0.8f, 0, 1};
constexpr Color kPerfect{0, 1, 0.3f, 1};
constexpr Color kLate{1, 0.1f, 0.1f, 1};
constexpr Color kAuthored{1, 1, 1, 1};
constexpr float kFrame = 1.0f / 60.0f;

TEST(MeterBands, LimitsBeforeAndAfterTheLaunch) {
    struct Case {
        float v;
        bool launched;
        Band band;
    };
    // The bands do not touch: 0.535 lies between early and perfect before the launch, and 0.731
    // does so after it. The launch also moves the whole set up the scale, so 0.55 is perfect
    // before it and in no band after it.
    const Case cases[] = {
        {0.20f, false, Band::None},     {0.513f, false, Band::None},    {0.514f, false, Band::Early},
        {0.534f, false, Band::Early},   {0.535f, false, Band::None},    {0.536f, false, Band::Perfect},
        {0.573f, false, Band::Perfect}, {0.574f, false, Band::None},    {0.575f, false, Band::Late},
        {0.79f, false, Band::Late},     {0.70f, false, Band::Late},     {0.662f, true, Band::None},
        {0.663f, true, Band::Early},    {0.55f, true, Band::None},      {0.7309f, true, Band::Early},
        {0.731f, true, Band::None},     {0.7312f, true, Band::None},    {0.7314f, true, Band::None},
        {0.7315f, true, Band::Perfect}, {0.7599f, true, Band::Perfect}, {0.76f, true, Band::None},
        {0.761f, true, Band::Late},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeterScript::BandAt(c.v, c.launched), c.band) << "v = " << c.v << (c.launched ? " after" : " before");
}

// A tachometer with its bar, glow, pop-ups and gear button, the player's car it grades for and the
// score keeper it pays.
class MeterTest : public test::GameTest {
protected:
    MeterTest() : GameTest({.widgets = false}) {}
    void SetUp() override { Build(); }

    // A fresh engine and objects; table cases call it once per row.
    void Build() {
        // The fixed seed makes the random parts, such as the shift delay and the drift points,
        // repeat from run to run.
        NewEngine(11);
        FreshProfile();
        engine->BuildBatch([&] {
            GameObject* carObj = GameObject::Create("Car");
            carObj->SetTag("Player");
            car = carObj->AddComponent<FF_DragCarController>();
            car->CarName = "TEST";
            car->StockPR = 100;
            car->GearSpeed = {10, 12, 14, 16, 18};
            car->MaxSpeed = 130;
            car->MeterUp = 30;
            score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();

            GameObject* m = GameObject::Create("Meter");
            meter = m->AddComponent<MeterScript>();
            bar = GameObject::Create("Bar", m)->AddComponent<Sprite>();
            // A fill of 0.2 is the needle at rest, at angle zero. Settle uses the same offset to
            // turn a fill into an angle.
            bar->fillAmount = 0.2f;
            bar->color = kAuthored;
            glow = GameObject::Create("Glow", m)->AddComponent<Sprite>();
            glow->gameObject()->SetActive(false);
            meter->GasFill = bar;
            meter->Top_Glow = glow;
            meter->Needle = GameObject::Create("Needle", m)->transform();
            meter->GearLabel = GameObject::Create("Gear", m)->AddComponent<Label>();
            // Colours and pop-ups share one order: early, perfect, late. The pop index in the
            // grade tables relies on it.
            meter->FillColors = {kEarly, kPerfect, kLate};
            for (const char* name : {"EarlyPop", "PerfectPop", "LatePop"}) {
                GameObject* pop = GameObject::Create(name, m);
                pop->SetActive(false);
                meter->ShiftUI.push_back(pop);
            }
            meter->HandbrakeGlow = GameObject::Create("Handbrake", m);
            meter->Launch_Zone = GameObject::Create("LaunchZone", m);
            meter->End_Zone = GameObject::Create("EndZone", m);
            meter->End_Zone->SetActive(false);
            GameObject* gearButton = GameObject::Create("GearButton");
            shift = gearButton->AddComponent<FF_ShiftGear>();
            // The button and the meter refer to each other: a click goes to the meter, and the
            // meter removes the button in top gear.
            shift->myMeter = meter;
            meter->GearButton = gearButton;
            meter->ScoreManager_ = score->gameObject();
        });
        engine->Frame(kFrame);  // Start
    }

    void Run(float seconds) {
        int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    // Puts the needle at meter value v with nothing moving it, and lets one frame colour the bar.
    void Settle(float v) {
        // This is the inverse of the meter's own rule, fill = 0.2 + angle * fill_diff. The angle
        // has to be set as well as the bar, because the next frame works the fill out from the
        // angle again.
        meter->RPMNeedleRotation = (v - 0.2f) / meter->fill_diff;
        bar->fillAmount = v;
        // Both speeds are zeroed so the frame below cannot move the needle. Tests that want
        // movement afterwards must set a speed again.
        meter->MeterSpeed = 0;
        meter->MeterStartSpeed = 0;
        // Holds the pedal, since a released one would let the needle fall.
        meter->isAccel = true;
        meter->padelShift = true;
        engine->Frame(kFrame);
    }

    bool GlowShown() const { return glow->gameObject()->ActiveSelf(); }
    bool PopShown(int i) const { return meter->ShiftUI[i]->ActiveSelf(); }

    // Launches and waits for the launch's gear change and grading pop-up to end.
    void LaunchAndSettle() {
        // The launch must come before the controls are enabled. From a fresh Build the bar still
        // has its authored colour, so this launch earns no grade and leaves the score at 0.
        meter->StarterLaunched();
        car->EnableControls();
        // Two seconds outlasts both the gear change, which ends within half a second, and a launch
        // pop-up, which ends after about one and a half.
        Run(2.0f);
    }

    FF_DragCarController* car = nullptr;
    ScoreManager* score = nullptr;
    MeterScript* meter = nullptr;
    FF_ShiftGear* shift = nullptr;
    Sprite* bar = nullptr;
    Sprite* glow = nullptr;
};

TEST_F(MeterTest, FirstRunTakesTheCarsNeedleSpeeds) {
    EXPECT_EQ(meter->Player.Get(), car);
    // The car's MaxSpeed becomes the needle's speed up to the launch, and its MeterUp becomes the
    // speed in later gears.
    EXPECT_FLOAT_EQ(meter->MeterStartSpeed, 130);
    EXPECT_FLOAT_EQ(meter->MeterUpSpeed, 30);
}

TEST_F(MeterTest, BarFollowsTheNeedleAngle) {
    Settle(0.5f);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 1e-5f);
    // The needle turns the negative way, and the angle reads back in the range 0 to 360, hence 360
    // minus the rotation.
    EXPECT_NEAR(meter->Needle->localEulerAngles().z, 360.0f - meter->RPMNeedleRotation, 1e-2f);
}

TEST_F(MeterTest, BandsColourTheBarAndOnlyTheEarlyBandShowsTheGlow) {
    // The order of these steps matters, because the bar and the glow carry state from one to the
    // next: early turns the glow on, perfect leaves it on, the gap at 0.535 turns it off, and late
    // does not restore it.
    Settle(0.52f);
    EXPECT_EQ(bar->color, kEarly);
    EXPECT_TRUE(GlowShown());
    Settle(0.55f);
    EXPECT_EQ(bar->color, kPerfect);
    EXPECT_EQ(glow->color, kPerfect);
    EXPECT_TRUE(GlowShown()) << "the perfect band leaves the glow as it was";
    Settle(0.535f);
    EXPECT_EQ(bar->color, kPerfect) << "outside every band the bar keeps its last colour";
    EXPECT_FALSE(GlowShown());
    Settle(0.6f);
    EXPECT_EQ(bar->color, kLate);
    EXPECT_FALSE(GlowShown()) << "the late band does not bring the glow back";
}

TEST_F(MeterTest, GlowStaysHiddenFromTheSliverThroughPerfectAndLate) {
    LaunchAndSettle();
    Settle(0.70f);
    EXPECT_EQ(bar->color, kEarly);
    EXPECT_TRUE(GlowShown());
    // This value falls in the narrow gap between early, which ends below 0.731, and perfect, which
    // begins at 0.7315. Passing through it is what hides the glow before the perfect band.
    Settle(0.7312f);
    EXPECT_FALSE(GlowShown());
    EXPECT_EQ(bar->color, kEarly);
    Settle(0.745f);
    EXPECT_EQ(bar->color, kPerfect);
    EXPECT_EQ(glow->color, kPerfect);
    EXPECT_FALSE(GlowShown());
    Settle(0.77f);
    EXPECT_EQ(bar->color, kLate);
    EXPECT_FALSE(GlowShown());
    Settle(0.70f);
    EXPECT_TRUE(GlowShown());
}

TEST_F(MeterTest, LimiterBouncesTheNeedleAndStopsItAtTheTop) {
    // Rising slowly into the limiter window: it trips, the needle drops back, rises, trips again.
    Settle(0.787f);
    // Settle left the speed at zero. Equal, slow speeds both ways keep the swing small enough for
    // the needle to stay between 0.78 and 0.7905.
    meter->MeterStartSpeed = 20;
    meter->MeterDownSpeed = 20;
    float lo = 1, hi = 0;
    int falls = 0, handbrakeFrames = 0;
    float prev = bar->fillAmount;
    for (int i = 0; i < 120; ++i) {
        engine->Frame(kFrame);
        lo = std::min(lo, bar->fillAmount);
        hi = std::max(hi, bar->fillAmount);
        if (bar->fillAmount < prev) ++falls;
        if (meter->HandbrakeGlow->ActiveSelf()) ++handbrakeFrames;
        prev = bar->fillAmount;
    }
    // More than ten falling frames and ten with the handbrake light mean repeated bounces, where a
    // single trip could be chance.
    EXPECT_GT(falls, 10);
    EXPECT_GT(handbrakeFrames, 10);
    EXPECT_GT(lo, 0.78f);
    EXPECT_LT(hi, 0.7905f);

    // At 0.79 or above a held pedal moves nothing.
    Settle(0.795f);
    // The full speed is put back so that the stillness can only come from the stop at the top, not
    // from the zero speed Settle leaves.
    meter->MeterStartSpeed = 130;
    Run(0.5f);
    EXPECT_NEAR(bar->fillAmount, 0.795f, 1e-5f);
}

TEST_F(MeterTest, ReleasedPedalLetsTheNeedleFallToRest) {
    Settle(0.6f);
    meter->isAccel = false;
    meter->padelShift = false;
    // Set as if the limiter had just tripped; the fall has to clear it.
    meter->isTriggered = true;
    Run(3.0f);
    EXPECT_FALSE(meter->isTriggered);
    EXPECT_LE(bar->fillAmount, 0.2f + 1e-4f);
    // The last falling frame may pass the resting fill of 0.2 by a little, so a small overshoot is
    // allowed but no further drop.
    EXPECT_GT(bar->fillAmount, 0.19f);
}

// One row for each grade. Both pay columns are running totals, not separate payments: a late
// launch has 15 at once and still 15 later. The pop column is an index into ShiftUI.
struct GradeCase {
    const char* name;
    Color before;
    float multiplier;  // the car's acceleration afterwards
    int pop;
    int paysAtOnce;
    int paysLater;
};

TEST_F(MeterTest, LaunchGradesTheColourTheBarHadBeforeIt) {
    const GradeCase cases[] = {
        {"early", kEarly, 1.5f, 0, 0, 25},
        {"perfect", kPerfect, 8.0f, 1, 0, 50},
        {"late", kLate, 0.5f, 2, 15, 15},
    };
    for (const GradeCase& c : cases) {
        Build();
        // Set by hand with no frame before the launch, because a frame could colour the bar again
        // from the needle's position.
        bar->color = c.before;
        meter->StarterLaunched();
        EXPECT_EQ(car->currentgear, 1) << c.name;
        EXPECT_FLOAT_EQ(car->RMP_Multiplier, c.multiplier) << c.name;
        EXPECT_TRUE(PopShown(c.pop)) << c.name;
        EXPECT_EQ(score->CopScore, c.paysAtOnce) << c.name;
        EXPECT_EQ(bar->color, kEarly) << c.name << ": the launch leaves the bar in the early colour";
        EXPECT_EQ(meter->GearLabel->text, "1") << c.name;
        EXPECT_TRUE(meter->launched && meter->End_Zone->ActiveSelf() && !meter->Launch_Zone->ActiveSelf()) << c.name;
        // A launch pop-up lasts between 1.4 and 1.6 seconds. Checking on both sides of that shows
        // that early and perfect pay when it closes, not before.
        Run(1.4f);
        EXPECT_EQ(score->CopScore, c.paysAtOnce) << c.name;
        Run(0.2f);
        EXPECT_EQ(score->CopScore, c.paysLater) << c.name;
        EXPECT_FALSE(PopShown(c.pop)) << c.name;
        // The drift points are drawn at random, so only their range can be checked.
        EXPECT_GE(score->DriftScore, 50) << c.name;
        EXPECT_LE(score->DriftScore, 89) << c.name;
    }
}

TEST_F(MeterTest, ShiftGradesPayLateAtOnceAndEarlyOrPerfectAfterTheirPopUp) {
    const GradeCase cases[] = {
        {"early", kEarly, 1.5f, 0, 0, 225},
        {"perfect", kPerfect, 8.0f, 1, 0, 450},
        {"late", kLate, 0.5f, 2, 115, 115},
    };
    for (const GradeCase& c : cases) {
        Build();
        bar->color = kAuthored;  // an ungraded launch: nothing paid, first gear from the controls
        LaunchAndSettle();
        ASSERT_EQ(score->CopScore, 0) << c.name;
        // The needle has been climbing since the launch and may have coloured the bar, so the
        // colour under test is set right before the shift.
        bar->color = c.before;
        meter->ShiftNow(2);
        EXPECT_EQ(car->currentgear, 2) << c.name;
        EXPECT_FLOAT_EQ(car->RMP_Multiplier, c.multiplier) << c.name;
        EXPECT_TRUE(PopShown(c.pop)) << c.name;
        EXPECT_EQ(meter->GearLabel->text, "2") << c.name;
        EXPECT_EQ(score->CopScore, c.paysAtOnce) << c.name;
        // A shift's pop-up stays longer than a launch's, closing between 1.7 and 1.85 seconds.
        Run(1.7f);
        EXPECT_EQ(score->CopScore, c.paysAtOnce) << c.name;
        Run(0.15f);
        EXPECT_EQ(score->CopScore, c.paysLater) << c.name;
        EXPECT_FALSE(PopShown(c.pop)) << c.name;
    }
}

TEST_F(MeterTest, NoMatchingColourGivesNoGrade) {
    bar->color = kAuthored;
    meter->StarterLaunched();
    // An ungraded launch leaves the car in neutral and without acceleration; enabling the controls
    // is what later puts it in first.
    EXPECT_EQ(car->currentgear, 0);
    EXPECT_FLOAT_EQ(car->RMP_Multiplier, 0);
    car->EnableControls();
    Run(2.0f);
    // Needed again because the bar may have taken a band's colour during the two seconds. The
    // shift must then leave the car in first gear, not second.
    bar->color = Color{0.5f, 0.5f, 0.5f, 1};
    meter->ShiftNow(2);
    Run(2.0f);
    EXPECT_EQ(car->currentgear, 1);
    EXPECT_FLOAT_EQ(car->RMP_Multiplier, 0);
    EXPECT_EQ(score->CopScore, 0);
    EXPECT_EQ(score->DriftScore, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PopShown(i));
    EXPECT_FLOAT_EQ(car->currentSpeed, 0) << "with no graded launch the car stands still";
}

TEST_F(MeterTest, ShiftBelowTheEarlyBandStillGradesEarly) {
    LaunchAndSettle();
    Settle(0.70f);
    meter->isAccel = false;
    meter->MeterSpeed = 150;
    // At 150 degrees a second this is a drop of about 45 degrees. No band lies on the way down, so
    // the bar keeps its early colour, and that colour decides the grade.
    Run(0.3f);  // falls well below the early band
    ASSERT_LT(bar->fillAmount, 0.662f);
    meter->ShiftNow(2);
    EXPECT_FLOAT_EQ(car->RMP_Multiplier, car->Early_multiplier);
}

TEST_F(MeterTest, GearChangeDropsTheNeedleThenClimbsAtTheGearsSpeed) {
    Settle(0.55f);
    meter->MeterStartSpeed = 130;
    meter->StarterLaunched();
    car->EnableControls();
    EXPECT_TRUE(meter->changingGear);
    float atLaunch = meter->RPMNeedleRotation;
    Run(0.25f);
    // A quarter of a second at 180 degrees a second is about 45 degrees; the test asks for 30, to
    // leave some margin.
    EXPECT_LT(meter->RPMNeedleRotation, atLaunch - 30) << "falls at 180 degrees a second";
    Run(0.2f);
    EXPECT_FALSE(meter->changingGear);
    EXPECT_FLOAT_EQ(meter->MeterSpeed, 45);
    float a = meter->RPMNeedleRotation;
    Run(1.0f);
    // In first gear the needle climbs at 45 degrees a second whatever the car's own MeterUp of 30,
    // so one second adds about 45.
    EXPECT_NEAR(meter->RPMNeedleRotation - a, 45, 2);

    meter->ShiftNow(2);
    EXPECT_FLOAT_EQ(meter->MeterSpeed, 150);
    // The length of the drop is drawn anew within this range. The half second run below is longer
    // than its upper end, so the change is over by then.
    EXPECT_GE(meter->shiftDelay, 0.22f);
    EXPECT_LE(meter->shiftDelay, 0.32f);
    Run(0.5f);
    EXPECT_FALSE(meter->changingGear);
    EXPECT_FLOAT_EQ(meter->MeterSpeed, 30) << "later gears climb at the car's MeterUp";
}

TEST_F(MeterTest, FifthGearRemovesTheGearButton) {
    LaunchAndSettle();
    for (int g = 2; g <= 4; ++g) meter->ShiftNow(g);
    // The button is switched in the meter's frame update, so a frame must pass before its state is
    // checked, here and after fifth gear.
    engine->Frame(kFrame);
    EXPECT_TRUE(meter->GearButton->ActiveSelf());
    meter->ShiftNow(5);
    engine->Frame(kFrame);
    EXPECT_FALSE(meter->GearButton->ActiveSelf());
    EXPECT_TRUE(shift->Notclicable);
    EXPECT_TRUE(meter->gearsEnd);
    int gear = meter->currentGear;
    // A click that still arrives after the last gear must change nothing.
    shift->OnClick();
    EXPECT_EQ(meter->currentGear, gear);
}

TEST_F(MeterTest, FinishedRaceOnlyLetsTheNeedleFall) {
    LaunchAndSettle();
    Settle(0.7f);
    meter->RaceEnded = true;
    meter->MeterSpeed = 60;
    float a = meter->RPMNeedleRotation;
    Run(0.5f);
    // Half a second at 60 degrees a second is a fall of 30 degrees, even though Settle left the
    // pedal held: once the race has ended, the pedal no longer counts.
    EXPECT_NEAR(meter->RPMNeedleRotation, a - 30, 1.5f);
}

TEST_F(MeterTest, NitroEffectScalesTheNeedleSpeed) {
    meter->MeterSpeed = 100;
    // Halves whatever speed the needle has at that moment, here 100 to 50.
    meter->NOS_Effect();
    EXPECT_FLOAT_EQ(meter->MeterSpeed, 50);
}

}  // namespace
}  // namespace sl
