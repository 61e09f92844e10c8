/*
 * Tests the static Input state for keys, pad buttons and touches, and the mapping between window
 * pixels and the canvas. A test pushes events, calls BeginFrame to start a frame, and then reads
 * what that frame reports. Since the state is shared by the whole process, the fixture resets it
 * before and after each test.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

struct InputTest : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsDownForOneFrameThenUp) {
    Input::PushKey(Key::Up, true);
    Input::PushKey(Key::Up, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    EXPECT_TRUE(Input::GetKey(Key::Up));
    // The release was pushed before the first frame but is held back for this one; otherwise a
    // quick tap would never be seen as down.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Up));
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Up));
}

TEST_F(InputTest, AHeldKeyIsDownOnlyOnItsFirstFrame) {
    Input::PushKey(Key::Space, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::PushPadButton(PadButton::A, true);
    Input::PushPadButton(PadButton::A, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesAndCarriesItsMovement) {
    Input::PushTouch(0, TouchPhase::Began, {100, 100});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    // No event came for the touch, so the new frame alone turns Began into Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::PushTouch(0, TouchPhase::Moved, {130, 90});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the previous frame: 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, -10.0f);
    Input::PushTouch(0, TouchPhase::Ended, {130, 90});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed for one frame, so that its last phase can be read, and is dropped
    // in the next.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheCanvasIsLetterboxedIntoAWideWindow) {
    Input::SetWindowSize(1920, 720);  // wider than 16:9: bars left and right
    // The height sets the scale at 1. A 16:9 area 720 high is 1280 wide, which leaves (1920 -
    // 1280) / 2 = 320 pixels for each bar.
    EXPECT_FLOAT_EQ(Input::CanvasScale(), 1.0f);
    EXPECT_FLOAT_EQ(Input::CanvasOffset().x, 320.0f);
    Vector2 c = Input::PixelsToCanvas({960, 360});
    EXPECT_FLOAT_EQ(c.x, 640.0f);
    EXPECT_FLOAT_EQ(c.y, 360.0f);
    Vector2 back = Input::CanvasToPixels({0, 0});
    EXPECT_FLOAT_EQ(back.x, 320.0f);
    EXPECT_FLOAT_EQ(back.y, 0.0f);
}

}  // namespace
}  // namespace sl
