/*
 * Feeds touch events to an orbiting garage camera and checks its angles and its distance from the
 * target. SetUp registers the input system, places the camera and runs one frame so that the
 * component can initialise; Drag then plays a whole gesture through the engine. The tests read
 * xDeg and yDeg straight after a gesture, and let further frames pass before they look at the
 * camera's position.
 */
#include "fx/rotate_cam.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The garage camera 5 m behind a car at the origin, looking at it.
class RotateCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // The engine works with the fixture's own input object, which is declared after the engine
        // and so destroyed before it. TearDown therefore takes it out of the engine first.
        engine.AddSystem(&input);
        GameObject* car = GameObject::Create("Car");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -5});
        rc = cam->AddComponent<RotateCam>();
        rc->target = car->transform();
        engine.Frame(kFrame);
    }
    void TearDown() override {
        engine.RemoveSystem(&input);
        Input::Reset();
    }

    // One finger dragged by (dx, dy) pixels over one frame.
    void Drag(float dx, float dy, int fingers = 1) {
        // Press, move and release each get their own frame, so the whole (dx, dy) arrives as one
        // movement. The release repeats the moved position and adds no further drag, and no finger
        // is left down for the next call.
        for (int f = 0; f < fingers; ++f) Input::PushTouch(f, TouchPhase::Began, {400.0f + 50 * f, 300});
        engine.Frame(kFrame);
        for (int f = 0; f < fingers; ++f) Input::PushTouch(f, TouchPhase::Moved, {400.0f + 50 * f + dx, 300 + dy});
        engine.Frame(kFrame);
        for (int f = 0; f < fingers; ++f) Input::PushTouch(f, TouchPhase::Ended, {400.0f + 50 * f + dx, 300 + dy});
        engine.Frame(kFrame);
    }

    Engine engine;
    InputSystem input;
    RotateCam* rc = nullptr;
};

TEST_F(RotateCamTest, InitMeasuresTheOrbitFromWhereTheCameraStands) {
    EXPECT_NEAR(rc->distance, 5, 1e-4f);
    EXPECT_NEAR(rc->currentDistance, 5, 1e-4f);
    EXPECT_NEAR(rc->xDeg, 0, 1e-3f);
    EXPECT_NEAR(rc->yDeg, 0, 1e-3f);
}

TEST_F(RotateCamTest, OrbitsOnlyWhileEnabled) {
    Drag(200, 0);
    EXPECT_FLOAT_EQ(rc->xDeg, 0);
    rc->gameObject()->SendMessage("EnableCam");
    Drag(200, 0);
    // 200 pixels × distance 5 × 0.002 gives 2 degrees. The angle is there right after the gesture,
    // and the 120 frames that follow give the camera 2 s to settle.
    EXPECT_NEAR(rc->xDeg, 200 * 5 * 0.002f, 1e-4f);
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(Vector3::Distance(rc->transform()->position(), Vector3::Zero()), 5, 1e-2f) << "stays on its orbit";
    rc->gameObject()->SendMessage("DisableCam");
    Drag(200, 0);
    EXPECT_NEAR(rc->xDeg, 2.0f, 1e-4f);
}

TEST_F(RotateCamTest, PitchStopsAtItsLimits) {
    rc->EnableCam();
    struct Case {
        float dy;
        float yDeg;
    };
    // Dragging down (positive dy) pitches down; each pixel is 0.01 degrees.
    const Case cases[] = {{-3000, 30}, {-9000, 80}, {-20000, 80}, {30000, -80}};
    // The cases run on from one another, without a reset: 30, then 30 + 90 = 120 held at 80, then
    // still 80, then 80 - 300 = -220 held at -80.
    for (const Case& c : cases) {
        Drag(0, c.dy);
        EXPECT_NEAR(rc->yDeg, c.yDeg, 1e-3f) << c.dy;
    }
}

TEST_F(RotateCamTest, TwoFingersLeaveTheAnglesAlone) {
    rc->EnableCam();
    Drag(300, -500, 2);
    EXPECT_FLOAT_EQ(rc->xDeg, 0);
    EXPECT_FLOAT_EQ(rc->yDeg, 0);
}

TEST_F(RotateCamTest, MakesItsOwnTargetWhenNoneIsSet) {
    GameObject* cam = GameObject::Create("Lone Camera");
    cam->transform()->SetPosition({1, 2, 3});
    auto* lone = cam->AddComponent<RotateCam>();
    // The camera stands about 3.74 from the origin, so a distance of 7 at the end can't have been
    // measured from there.
    lone->distance = 7;
    engine.Frame(kFrame);
    ASSERT_TRUE(lone->target);
    EXPECT_EQ(lone->target->gameObject()->Name(), "Cam Target");
    EXPECT_NEAR(lone->distance, 7, 1e-4f);
}

}  // namespace
}  // namespace sl
