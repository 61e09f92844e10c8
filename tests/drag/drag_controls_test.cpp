// The drag race's on-screen controls on the real race screen: gas pedal, gear button with its camera
// kick, and the one nitro burn.
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/gas_pedal.h"
#include "drag/gear_effect.h"
#include "drag/meter_script.h"
#include "drag/starter.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DragControlsTest : public test::GameTest {
protected:
    DragControlsTest() : GameTest({.seed = 4, .widgets = false}) {}
    void SetUp() override {
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        engine->BuildBatch([&] { race = BuildDragRace(DragStripPlan{}); });
        engine->Frame(kFrame);
        shift = race.gearButton;
        nos = race.nosButton;
    }
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame; plain truncation could drop
        // one when the division falls just short.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine->Frame(kFrame);
    }
    // Nobody touches the pedal here: the countdown launches the car by itself. The extra half
    // second lets the launch's change into gear 1 finish, so a test starts with a running car.
    void Launch() {
        race.starter->StartAnim();
        while (!race.meter->launched) engine->Frame(kFrame);
        Run(0.5f);
    }

    DragRace race;
    FF_ShiftGear* shift = nullptr;
    FF_NosButton* nos = nullptr;
};

TEST_F(DragControlsTest, PedalRevsAndItsReleaseClearsTheLimiterAtOnce) {
    race.starter->StartAnim();
    while (!race.gasPedal->gameObject()->ActiveInHierarchy()) engine->Frame(kFrame);
    // Waits out the pedal's own blip, so that the revs measured below come from the press alone.
    Run(0.3f);
    race.gasPedal->OnPress(true);
    Run(2.0f);
    EXPECT_GT(race.meter->GasFill->fillAmount, 0.78f) << "held to the limiter";
    // Set by hand, so the check does not depend on where the needle happens to be. No frame runs
    // before the flags are read, so OnPress itself has to clear them.
    race.meter->isTriggered = true;
    race.gasPedal->OnPress(false);
    EXPECT_FALSE(race.meter->isTriggered);
    EXPECT_FALSE(race.meter->padelShift);
    AnimationState* squat = race.Player()->Anim->GetComponent<Animation>()->GetState("CarStart");
    // A negative speed plays the clip backwards, which brings the body up from the squat.
    EXPECT_FLOAT_EQ(squat->speed, -3.0f) << "the body rises back";
}

TEST_F(DragControlsTest, GearButtonWorksOnlyWhileTheCarRunsAndUpToItsLastGear) {
    shift->OnClick();
    EXPECT_EQ(race.meter->currentGear, 0) << "before the launch";
    Launch();
    auto* button = shift->GetComponent<Button>();
    shift->OnClick();
    EXPECT_EQ(race.meter->currentGear, 2);
    EXPECT_FALSE(button->touchEnabled) << "dead right after a shift";
    // Slightly longer than the delay, three frames more, so the button is surely live again.
    Run(shift->shiftDelay + 0.05f);
    EXPECT_TRUE(button->touchEnabled);
    shift->MaxGears = 3;
    // From gear 2 with MaxGears at 3, the first click reaches 3 and the second changes nothing.
    shift->OnClick();
    shift->OnClick();
    EXPECT_EQ(race.meter->currentGear, 3) << "no gear past MaxGears";
}

TEST_F(DragControlsTest, CameraKickPlaysOnAtMostFourShifts) {
    Launch();
    auto* kick = race.camPivot->GetComponent<Animation>()->GetState("CamKick");
    for (int i = 0; i < 4; ++i) {
        // Cleared before each click, since a kick still playing from the previous one would pass
        // the check by itself.
        kick->enabled = false;
        race.gearEffect->OnClick();
        EXPECT_TRUE(kick->enabled) << i;
        EXPECT_EQ(kick->layer, 1);
    }
    kick->enabled = false;
    race.gearEffect->OnClick();
    EXPECT_FALSE(kick->enabled);
    EXPECT_EQ(race.gearEffect->currentgear, 4);
}

TEST_F(DragControlsTest, NitroBurnsOnceAndDrainsItsBar) {
    nos->OnClick();
    EXPECT_FALSE(nos->Clicked) << "not before the launch";
    Launch();
    nos->OnClick();
    EXPECT_TRUE(nos->Clicked);
    EXPECT_TRUE(race.Player()->NosStarted);
    EXPECT_TRUE(Log::Contains("Clicked"));
    // A count of exactly 1 also shows that the press before the launch logged nothing.
    EXPECT_EQ(Log::Count("Clicked"), 1);
    nos->OnClick();
    EXPECT_EQ(Log::Count("Clicked"), 1) << "a second press does nothing";

    // Each physics step of the burn speeds the needle by 1 % and drains the bar.
    race.meter->MeterSpeed = 100;
    race.meter->changingGear = true;  // keep the gear change from resetting the speed meanwhile
    // One frame of 0.02 s is one physics step. From a speed of 100 the 1 % gives 101, and the bar,
    // losing 0.15 a second, drops by 0.003.
    float fill = nos->Fillbar->fillAmount;
    engine->Frame(0.02f);
    EXPECT_NEAR(race.meter->MeterSpeed, 101, 0.01f);
    EXPECT_NEAR(nos->Fillbar->fillAmount, fill - 0.15f * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(race.meter->NosMultiplier, 1.01f);

    // The bar runs out: the button goes, and so do the flames.
    for (int i = 0; i < 600 && nos->gameObject()->ActiveSelf(); ++i) engine->Frame(0.02f);
    EXPECT_FALSE(nos->gameObject()->ActiveSelf());
    // Even a full bar falls under 0.149 in (1 - 0.149) / 0.15, about 5.7 s or 284 steps, so the
    // limit of 600 only keeps a bar that never drains from hanging the test.
    EXPECT_LT(nos->Fillbar->fillAmount, 0.149f);
    EXPECT_FALSE(race.Player()->NosStarted);
    EXPECT_FLOAT_EQ(race.meter->NosMultiplier, 1);
    EXPECT_TRUE(nos->GetComponent<AudioSource>()->mute);
}

TEST_F(DragControlsTest, EnginePitchFollowsTheRevBar) {
    race.starter->StartAnim();
    while (!race.gasPedal->gameObject()->ActiveInHierarchy()) engine->Frame(kFrame);
    Run(0.3f);  // after the pedal's own blip
    race.gasPedal->OnPress(true);
    Run(0.5f);
    auto* engineSound = FindWithTag("EngineAudio")->GetComponent<AudioSource>();
    EXPECT_NEAR(engineSound->pitch, race.meter->GasFill->fillAmount * 2.5f, 0.05f);
    // The pitch is 2.5 times the fill, so passing 1 means that the bar is over 0.4 and the first
    // check was not met by an idle engine.
    EXPECT_GT(engineSound->pitch, 1.0f);
}

}  // namespace
}  // namespace sl
