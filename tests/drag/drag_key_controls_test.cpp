/*
 * Feeds key and pad events into the race screen and checks that they act on the same pedal, gear
 * button and nitro button as a touch would. SetUp plays the start up to the point where the gas
 * pedal is out and its own blip is over. A test then pushes input, runs a frame so that it is
 * read, and looks at the meter, the buttons and the car. Keys count only while the matching
 * control can be used, so the order of launch, shift and waiting matters.
 */
#include "drag/drag_key_controls.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "drag/starter.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The race screen driven from the keyboard and a gamepad.
class DragKeyControlsTest : public test::GameTest {
protected:
    DragKeyControlsTest() : GameTest({.seed = 2, .widgets = false}) {}
    void SetUp() override {
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        engine->BuildBatch([&] { race = BuildDragRace(DragStripPlan{}); });
        engine->Frame(kFrame);
        race.starter->StartAnim();
        while (!race.gasPedal->gameObject()->ActiveInHierarchy()) engine->Frame(kFrame);
        Run(0.3f);  // the pedal's own blip is over
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine->Frame(kFrame);
    }
    // The frame after each push makes the press visible to the controls before a release can
    // follow. The parameter is written sl::Key because this method hides the type's name;
    // Key::Space still works in the tests, since functions are ignored when a name before :: is
    // looked up.
    void Key(sl::Key k, bool down) {
        Input::PushKey(k, down);
        engine->Frame(kFrame);
    }

    DragRace race;
};

TEST_F(DragKeyControlsTest, SpaceAndThePadHoldTheGasPedal) {
    Key(Key::Space, true);
    EXPECT_TRUE(race.meter->padelShift);
    EXPECT_TRUE(race.gasPedal->once);
    Run(0.3f);
    EXPECT_GT(race.meter->GasFill->fillAmount, 0.4f);
    Key(Key::Space, false);
    EXPECT_FALSE(race.meter->padelShift);
    EXPECT_FALSE(race.meter->isTriggered);

    // The axis keeps its value until it is set again, so it has to go back to 0 to count as
    // letting go.
    Input::SetPadAxis(PadAxis::RightTrigger, 1.0f);
    engine->Frame(kFrame);
    EXPECT_TRUE(race.meter->padelShift);
    Input::SetPadAxis(PadAxis::RightTrigger, 0.0f);
    engine->Frame(kFrame);
    EXPECT_FALSE(race.meter->padelShift);
}

TEST_F(DragKeyControlsTest, ShiftAndNitroKeysPressTheirButtonsOnlyWhileTheyTakeTouches) {
    Key(Key::Up, true);
    Key(Key::Up, false);
    EXPECT_EQ(race.meter->currentGear, 0) << "no gear button before the launch";

    Key(Key::Space, true);  // held into the launch
    while (!race.meter->launched) engine->Frame(kFrame);
    // The launch takes the pedal off the screen while Space is still down, so the release below
    // finds no pedal to act on.
    EXPECT_FALSE(race.gasPedal->gameObject()->ActiveSelf());
    Run(0.5f);
    ASSERT_FALSE(race.meter->changingGear);
    ASSERT_TRUE(race.meter->isAccel);
    Key(Key::Space, false);
    EXPECT_TRUE(race.meter->isAccel) << "letting go of Space after the launch leaves the climbing needle alone";

    Key(Key::Enter, true);
    EXPECT_EQ(race.meter->currentGear, 2);
    Key(Key::Enter, false);
    // This press comes two frames after the shift and must be lost, not saved up for later.
    Key(Key::Up, true);  // the button is dead for a moment after a shift
    Key(Key::Up, false);
    EXPECT_EQ(race.meter->currentGear, 2);
    // Outlasts the dead time, so the shoulder button makes exactly one more shift, from 2 to 3.
    Run(0.4f);
    Input::PushPadButton(PadButton::RightShoulder, true);
    engine->Frame(kFrame);
    Input::PushPadButton(PadButton::RightShoulder, false);
    engine->Frame(kFrame);
    EXPECT_EQ(race.meter->currentGear, 3);

    Key(Key::N, true);
    EXPECT_TRUE(race.nosButton->Clicked);
    EXPECT_TRUE(race.Player()->NosStarted);
    Key(Key::N, false);
}

}  // namespace
}  // namespace sl
