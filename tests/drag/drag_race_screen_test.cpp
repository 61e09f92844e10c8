// The race screen as BuildDragRace makes it: what is painted matches what is judged, and the places
// where a first race used to go wrong.
#include "core/car_activator.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_race_rig.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/finish_line.h"
#include "drag/meter_script.h"
#include "drag/shift_bands.h"
#include "drag/speedometer.h"
#include "drag/starter.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DragRaceScreenTest : public test::GameTest {
protected:
    DragRaceScreenTest() : GameTest({.seed = 5, .widgets = false}) {}
    void SetUp() override {
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        // The time scale is static and outlives the fixture, so it is set back both here and in
        // TearDown.
        Time::timeScale = 1;
        Build();
    }
    void TearDown() override { Time::timeScale = 1; }
    // Also called in the middle of a test to start a second race. It replaces race, so anything
    // wanted from the earlier one has to be copied out first. The profile is not touched here.
    void Build() {
        NewEngine();
        engine->BuildBatch([&] { race = BuildDragRace(DragStripPlan{}); });
        engine->Frame(kFrame);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine->Frame(kFrame);
    }
    // From the intro card to the moment the race screen comes up.
    void ToCountdown() {
        race.starter->StartAnim();
        while (!race.hud->ActiveSelf()) engine->Frame(kFrame);
    }
    // Gives null for a path that does not exist, and a caller that uses the result unchecked
    // counts on the path being there.
    GameObject* Find(const std::string& path) {
        Transform* t = race.canvas->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    DragRace race;
};

// Every coloured mark on the dial, read back from the widgets: its needle angle and its colour.
struct Mark {
    float angle;
    Color color;
};
std::vector<Mark> PaintedMarks(GameObject* zone) {
    std::vector<Mark> marks;
    for (Transform* t : zone->transform()->Children()) {
        // Turns the widget's rotation into a needle angle, which runs the other way, within 0 to
        // 360. A z of 330 gives 390, so 30; a z of -30 gives 750, also 30. Starting from 720 keeps
        // the result positive for a z of up to two turns.
        float angle = std::fmod(720.0f - t->localEulerAngles().z, 360.0f);
        Transform* mark = t->Find("Mark");
        // Children without a Mark are not coloured marks and are left out.
        if (mark) marks.push_back({angle, mark->gameObject()->GetComponent<Sprite>()->color});
    }
    return marks;
}

// Compares exactly and ignores alpha, because the colours are copied and not computed. Returns -1
// if none matches.
int ColourIndex(const std::vector<Color>& colors, Color c) {
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].r == c.r && colors[i].g == c.g && colors[i].b == c.b) return static_cast<int>(i);
    return -1;
}

// The needle stopped at `angle`: the meter colours the bar by the band there.
Color BarColourAt(MeterScript* m, float angle) {
    // Both speeds at 0 and no gear change under way, so that Update has no cause to move the
    // needle off the angle under test.
    m->isAccel = false;
    m->MeterDownSpeed = 0;
    m->MeterSpeed = 0;
    m->changingGear = false;
    m->RPMNeedleRotation = angle;
    // Bar and needle have to agree, since the band is looked up by the bar's value while the marks
    // are given as angles.
    m->GasFill->fillAmount = shiftbands::ValueAt(angle);
    // Without a neutral colour first, the one left by the previous mark could pass for this
    // mark's.
    m->GasFill->color = Color{0.5f, 0.5f, 0.5f, 1};
    m->Update();
    return m->GasFill->color;
}

TEST_F(DragRaceScreenTest, TheDialsMarksAreWhereTheMeterGrades) {
    MeterScript* m = race.meter;
    struct Zone {
        const char* path;
        bool launched;
    } zones[] = {{"Hud/Tachometer/Dial/LaunchZone", false}, {"Hud/Tachometer/Dial/EndZone", true}};
    for (const Zone& z : zones) {
        std::vector<Mark> marks = PaintedMarks(Find(z.path));
        ASSERT_GT(marks.size(), 10u) << z.path;
        // The flag picks which set of bands the meter judges by, so it has to match the zone whose
        // marks are read: the launch bands before the launch, the shift bands after.
        m->launched = z.launched;
        int inside = 0;
        std::array<int, 3> perBand{};
        for (const Mark& mark : marks) {
            int painted = ColourIndex(m->FillColors, mark.color);
            ASSERT_GE(painted, 0) << z.path << " at " << mark.angle;
            ++perBand[painted];
            // A mark on a band's edge belongs to no band; the bar keeps its colour there.
            float v = shiftbands::ValueAt(mark.angle);
            bool onEdge = false;
            for (const auto& b : shiftbands::For(z.launched).bands)
                onEdge |= std::fabs(v - b.lower) < 1e-4f || std::fabs(v - b.upper) < 1e-4f;
            if (onEdge) continue;
            ++inside;
            EXPECT_EQ(ColourIndex(m->FillColors, BarColourAt(m, mark.angle)), painted)
                << z.path << ": the mark at " << mark.angle << " degrees is painted in band " << painted;
        }
        // Keeps the loop from passing with nearly every mark skipped as an edge, and the next
        // check from passing with a band that is not painted at all.
        EXPECT_GT(inside, 10) << z.path;
        for (int band = 0; band < 3; ++band) EXPECT_GT(perBand[band], 0) << z.path << " band " << band;
    }
}

TEST_F(DragRaceScreenTest, TheGlowOverTheRevBarStaysTranslucent) {
    race.hud->SetActive(true);
    // A value of 0.52 lies in the first launch band, so the glow takes that band's red, green and
    // blue but must keep its own low alpha.
    BarColourAt(race.meter, shiftbands::AngleOf(0.52f));
    Sprite* glow = race.meter->Top_Glow.Get();
    ASSERT_TRUE(glow->gameObject()->ActiveSelf());
    EXPECT_LT(glow->color.a, 0.6f);
    EXPECT_FLOAT_EQ(glow->color.r, race.meter->FillColors[0].r);
}

TEST_F(DragRaceScreenTest, TheRivalsDialStopsAtTheEndOfItsFace) {
    EnemyMeterScript* e = race.enemyMeter;
    race.hud->SetActive(true);
    e->launched = true;
    e->isAccel = true;
    e->MeterSpeed = 60;
    Run(5);  // 300 degrees' worth of climb in top gear
    // Two angles are in play: the meter's own one, which goes on growing because the shifts are
    // timed by it, and the drawn one, which stops at kDialSweep. Needle and bar have to show the
    // stopped one, and the bar therefore never fills up.
    EXPECT_GT(e->RPMNeedleRotation, 250.0f) << "the shift timing keeps its own angle";
    EXPECT_NEAR(std::fmod(720.0f - e->Needle->localEulerAngles().z, 360.0f), shiftbands::kDialSweep, 1e-3f);
    EXPECT_NEAR(e->GasFill->fillAmount, shiftbands::ValueAt(shiftbands::kDialSweep, shiftbands::kOpponentRest), 1e-5f);
    EXPECT_LT(e->GasFill->fillAmount, 1.0f);
}

TEST_F(DragRaceScreenTest, ProgressIsZeroOnTheLineAndFullAtTheFinish) {
    ToCountdown();
    FF_DragCarController* car = race.Player();
    while (!car->move) engine->Frame(kFrame);
    engine->Frame(kFrame);
    EXPECT_EQ(car->percent, 0);
    EXPECT_NEAR(car->totalDistance, 402.0f, 0.5f);
    EXPECT_EQ(race.percentLabel->text, "0");
    // StopCar itself sets the label to 100 and fills the bar, with no frame in between, although
    // the car has hardly left the line.
    car->StopCar();
    EXPECT_EQ(race.percentLabel->text, "100");
    EXPECT_FLOAT_EQ(race.playerProgress->fillAmount, 1.0f);
}

TEST_F(DragRaceScreenTest, AShiftGradedJustBeforeTheLineIsPaidAtTheLineAndItsBannerGoes) {
    ToCountdown();
    while (!race.Player()->move) engine->Frame(kFrame);
    Run(1.0f);
    int before = race.scoreManager->CopScore;
    // The grade is taken from the bar's colour at the moment of the shift, so painting the bar is
    // enough to force a perfect one.
    race.meter->GasFill->color = race.meter->FillColors[1];  // the bar in the green
    race.meter->ShiftNow(2);
    ASSERT_TRUE(race.meter->ShiftUI[1]->ActiveSelf());
    Run(0.5f);
    // Called by hand with the body's collider, which spares driving the whole strip. The 450 must
    // be in both totals as soon as this returns, and the two seconds run afterwards would show a
    // delayed second payment.
    race.finishLine->OnTriggerEnter(*race.Player()->Anim->GetComponent<Collider>());
    EXPECT_EQ(race.scoreManager->CopScore, before + 450);
    EXPECT_EQ(race.finishLine->CopScore, before + 450);
    EXPECT_FALSE(race.meter->ShiftUI[1]->ActiveSelf());
    Run(2.0f);
    EXPECT_EQ(race.scoreManager->CopScore, before + 450) << "paid once";
}

TEST_F(DragRaceScreenTest, TheShiftLightStaysDarkAtTheLimiterInTopGear) {
    race.hud->SetActive(true);
    MeterScript* m = race.meter;
    m->launched = true;
    // Gear 5 is the last one, so there is no shift left for the light to call for.
    m->currentGear = 5;
    m->isAccel = true;
    m->MeterSpeed = 45;
    m->RPMNeedleRotation = shiftbands::AngleOf(0.78f);
    m->GasFill->fillAmount = 0.78f;
    bool lit = false;
    for (int i = 0; i < 90; ++i) {
        engine->Frame(kFrame);
        // Gathered over every frame, because a light that flashes for one frame would be missed by
        // a look at the end. At 45 degrees a second the 90 frames cover up to 67.5 degrees, enough
        // to reach the limiter.
        lit |= m->HandbrakeGlow->ActiveSelf();
    }
    EXPECT_TRUE(m->isTriggered) << "the needle reached the limiter";
    EXPECT_FALSE(lit);
}

TEST_F(DragRaceScreenTest, TheCountLeavesTheGradeBannersClear) {
    race.hud->SetActive(true);
    // Gives the lower and upper corner in canvas units for a label or a sprite, so that widgets
    // under different parents can be compared. Two corners describe the box only while the widget
    // is not rotated.
    auto rect = [&](GameObject* o) {
        RectTransform::Layout l =
            o->GetComponent<Label>() ? o->GetComponent<Label>()->Layout() : o->GetComponent<Sprite>()->Layout();
        Vector2 a = l.toCanvas.Apply(l.rect.min()), b = l.toCanvas.Apply(l.rect.max());
        return std::pair{a, b};
    };
    auto [goMin, goMax] = rect(race.countdownLabels[0]);
    for (const auto* list : {&race.meter->ShiftUI, &race.meter->LaunchUI}) {
        ASSERT_EQ(list->size(), 3u);
        for (const auto& banner : *list) {
            auto [bMin, bMax] = rect(banner.Get());
            // Two boxes are clear of each other if one lies wholly below, above, left or right of
            // the other. Touching edges count as clear: a banner ending at y 160 is fine with a
            // count starting at 160.
            bool apart = bMax.y <= goMin.y || bMin.y >= goMax.y || bMax.x <= goMin.x || bMin.x >= goMax.x;
            EXPECT_TRUE(apart) << banner->Name();
        }
    }
}

TEST_F(DragRaceScreenTest, TheLaunchIsAnnouncedAsALaunch) {
    ASSERT_EQ(race.meter->LaunchUI.size(), 3u);
    const char* titles[] = {"EARLY LAUNCH", "PERFECT LAUNCH!", "LATE LAUNCH"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(race.meter->LaunchUI[i]->transform()->Find("Grade")->gameObject()->GetComponent<Label>()->text,
                  titles[i]);
    race.hud->SetActive(true);
    // Index 0 is early, 1 perfect and 2 late, in FillColors, ShiftUI and LaunchUI alike; a new
    // grade or another order has to change all of them together. Here the late colour must bring
    // up the launch's own banner and not the one for shifts.
    race.meter->GasFill->color = race.meter->FillColors[2];
    race.meter->StarterLaunched();
    EXPECT_TRUE(race.meter->LaunchUI[2]->ActiveSelf());
    EXPECT_FALSE(race.meter->ShiftUI[2]->ActiveSelf());
}

TEST_F(DragRaceScreenTest, EveryNumberOnTheFinishMenuHasItsCaptionAndTheRivalsCaptionIsLight) {
    GameObject* total = Find("FinishMenu/Totalbase");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->transform()->Find("Caption")->gameObject()->GetComponent<Label>()->text, "TOTAL CASH");
    EXPECT_EQ(total->transform()->Find("ModsCaption")->gameObject()->GetComponent<Label>()->text, "+ MOD POINTS");
    Label* rival = Find("Hud/EnemyTachometer/Caption")->GetComponent<Label>();
    // The weights add up to 1, so white gives 1 and pure blue only 0.07. A caption can thus have a
    // strong colour and still be too dark to pass.
    float luminance = 0.2126f * rival->color.r + 0.7152f * rival->color.g + 0.0722f * rival->color.b;
    EXPECT_GT(luminance, 0.6f);
    EXPECT_TRUE(rival->shadow);
}

TEST_F(DragRaceScreenTest, TheSpeedometerReadsTheCarsRoadSpeed) {
    ToCountdown();
    FF_DragCarController* car = race.Player();
    while (!car->move) engine->Frame(kFrame);
    car->RMP_Multiplier = car->Perfect_multiplier;  // as after a perfect launch
    Run(3.0f);
    float metres = car->CurrentGearSpeed() * car->currentSpeed / 10.0f;
    ASSERT_GT(metres, 5.0f);
    engine->Frame(kFrame);
    // Worked out again after the last frame, because the car may still be gaining speed and the
    // label shows the newest value. The first reading only makes sure that the car is really
    // moving, so that two zeros cannot match.
    metres = car->CurrentGearSpeed() * car->currentSpeed / 10.0f;
    EXPECT_EQ(race.speedometer->SpeedLabel->text,
              std::to_string(Speedometer::Reading(metres, race.speedometer->useMiles)));
    EXPECT_EQ(race.speedometer->UnitLabel->text, race.speedometer->useMiles ? "MPH" : "KM/H");
}

// The input is in metres a second: 27.7778 * 3.6 is 100 km/h, and 44.704 m/s is 100 mph. Rolling
// backwards reads 0, not a negative speed.
TEST(Speedometer, ReadsKilometresOrMilesAnHour) {
    EXPECT_EQ(Speedometer::Reading(27.7778f, false), 100);
    EXPECT_EQ(Speedometer::Reading(44.704f, true), 100);
    EXPECT_EQ(Speedometer::Reading(0.0f, false), 0);
    EXPECT_EQ(Speedometer::Reading(-1.0f, true), 0);
}

// Skipping the cut-scene leaves the race exactly as its end does.
struct StartState {
    Vector3 playerEntry, enemyEntry, camera;
    bool engineMuted, hudShown, skipShown;
    int countDown;
    bool idling;
};

class CutSceneSkipTest : public DragRaceScreenTest {
protected:
    // Copies plain values and no pointers, so that a state taken from one race can still be
    // compared after Build has replaced it.
    StartState State() {
        StartState s;
        s.playerEntry = race.playerActivator->transform()->localPosition();
        s.enemyEntry = race.enemyActivator->transform()->localPosition();
        s.camera = race.mainCamera->transform()->localPosition();
        s.engineMuted = FindWithTag("EngineAudio")->GetComponent<AudioSource>()->mute;
        s.hudShown = race.hud->ActiveSelf();
        s.skipShown = race.skipCutScene->gameObject()->ActiveSelf();
        s.countDown = race.starter->countDown;
        s.idling = race.mainCamera->GetComponent<Animation>()->IsPlaying("RaceCamIdle");
        return s;
    }
};

TEST_F(CutSceneSkipTest, OfferedOnlyOnceARaceWasFinished) {
    race.starter->StartAnim();
    engine->Frame(kFrame);
    EXPECT_FALSE(race.skipCutScene->gameObject()->ActiveSelf());
    // The click goes to a button that is switched off and must have no effect, so the cut-scene
    // goes on and the race screen stays hidden.
    race.skipCutScene->Click();
    engine->Frame(kFrame);
    EXPECT_FALSE(race.hud->ActiveSelf()) << "nothing to skip on a first race";
}

TEST_F(CutSceneSkipTest, LandsWhereTheCutScenesEndWould) {
    // Stored before either start, so both races run under the same profile and differ only in the
    // click.
    ProfileStore::SetString(keys::kRaceFinished, keys::kYes);
    race.starter->StartAnim();
    while (!race.hud->ActiveSelf()) engine->Frame(kFrame);
    // One frame after the race screen appears; the skipped race also gets one frame after its
    // click, so both states are taken at the same point.
    engine->Frame(kFrame);
    StartState natural = State();
    Run(2.0f);
    int countAfterTwo = race.starter->countDown;

    Build();
    race.starter->StartAnim();
    // Half a second in, the cut-scene is still running and there is something left to skip.
    Run(0.5f);
    ASSERT_TRUE(race.skipCutScene->gameObject()->ActiveSelf());
    race.skipCutScene->Click();
    engine->Frame(kFrame);
    StartState skipped = State();
    for (auto [a, b] : {std::pair{natural.playerEntry, skipped.playerEntry},
                        std::pair{natural.enemyEntry, skipped.enemyEntry}, std::pair{natural.camera, skipped.camera}}) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    EXPECT_EQ(skipped.engineMuted, natural.engineMuted);
    EXPECT_TRUE(skipped.hudShown);
    EXPECT_FALSE(skipped.skipShown);
    EXPECT_EQ(skipped.countDown, natural.countDown);
    EXPECT_TRUE(skipped.idling);
    Run(2.0f);
    EXPECT_EQ(race.starter->countDown, countAfterTwo) << "the countdown runs on as it would";
    // Long enough for anything left over from the cut-scene to show itself: a roll-in still
    // playing would move the car away from 0 again.
    Run(20.0f);
    EXPECT_NEAR(race.playerActivator->transform()->localPosition().z, 0.0f, 1e-3f) << "the roll-in stays done";
}

}  // namespace
}  // namespace sl
