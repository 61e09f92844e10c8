/*
 * Tests how Engine::Frame turns real frame times into the values of Time and into fixed steps. A
 * StepCounter on a new object counts its FixedUpdate calls and keeps the deltaTime seen in each
 * callback, which the tests compare with expected figures. Time is static, and the sums checked
 * here rely on a new Engine starting the clock from zero.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

struct StepCounter : Component {
    const TypeInfo& Type() const override { return Component::StaticType(); }
    int steps = 0;
    float deltaInStep = -1;
    float frameDelta = -1;
    void FixedUpdate() override {
        ++steps;
        deltaInStep = Time::deltaTime;
    }
    void Update() override { frameDelta = Time::deltaTime; }
};

TEST(FrameTime, FixedStepsOverOneSecondFollowTheTimeScale) {
    struct Case {
        float timeScale;
        float dt;
        int frames;
        int steps;
    };
    // Expected steps are scale * dt * frames / 0.02. Half speed over one second gives 0.5 / 0.02 =
    // 25, and ten frames of 0.1 s give 50, about five a frame.
    const Case cases[] = {
        {1.0f, 1 / 60.f, 60, 50}, {0.5f, 1 / 60.f, 60, 25}, {2.0f, 1 / 60.f, 60, 100},
        {0.0f, 1 / 60.f, 60, 0},  {1.0f, 1 / 30.f, 30, 50}, {1.0f, 0.1f, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", dt " << c.dt);
        Engine engine;
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        Time::timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
        EXPECT_EQ(counter->steps, c.steps);
        // At scale 0 no step runs, and deltaInStep would still hold its initial -1.
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(counter->deltaInStep, 0.02f) << "deltaTime is the fixed step inside FixedUpdate";
        }
        EXPECT_NEAR(Time::time, c.timeScale * c.dt * static_cast<float>(c.frames), 1e-4f);
        EXPECT_NEAR(Time::realtimeSinceStartup, c.dt * static_cast<float>(c.frames), 1e-4f);
    }
}

TEST(FrameTime, ASlowFrameIsCappedAndRunsAtMostEightSteps) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    engine.Frame(1 / 60.f);
    counter->steps = 0;
    engine.Frame(1.5f);
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.333f) << "scaled frame time is capped";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.5f);
    // The capped 0.333 s would hold 16 whole steps of 0.02 s, so it is the limit of eight that
    // decides here.
    EXPECT_EQ(counter->steps, 8);
    // The backlog is dropped, not carried into the next frames.
    counter->steps = 0;
    engine.Frame(1 / 60.f);
    EXPECT_LE(counter->steps, 1);
}

TEST(FrameTime, ZeroTimeScaleFreezesScaledTimeOnly) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    engine.Frame(1 / 60.f);
    Time::timeScale = 0;
    const float frozen = Time::time;
    for (int i = 0; i < 30; ++i) engine.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(Time::time, frozen);
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1 / 60.f);
    // One frame before the freeze and thirty during it: frames are counted even while scaled time
    // stands still.
    EXPECT_EQ(Time::frameCount, 31);
}

}  // namespace
}  // namespace sl
