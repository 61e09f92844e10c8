#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/physics_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace sl {
namespace {

struct StepCounter : PhysicsStepListener {
    int before = 0;
    int after = 0;
    void BeforePhysicsStep(PhysicsSystem&, float) override { ++before; }
    void AfterPhysicsStep(PhysicsSystem&, float) override { ++after; }
};

// Two engines in one process (a test beside the simulator, a second game): each has its own world and
// its own step listeners, and the one that goes leaves nothing in the other.
TEST(PhysicsWorlds, EachEngineStepsOnlyItsOwnListeners) {
    auto first = std::make_unique<Engine>();
    PhysicsSystem& firstWorld = first->Add<PhysicsSystem>();
    StepCounter firstCar;
    PhysicsSystem::AddStepListener(&firstCar);  // on the current engine: the first
    EXPECT_EQ(PhysicsSystem::Instance(), &firstWorld);

    auto second = std::make_unique<Engine>();
    EXPECT_EQ(PhysicsSystem::Instance(), nullptr) << "a new engine starts without the other's world";
    PhysicsSystem& secondWorld = second->Add<PhysicsSystem>();
    StepCounter secondCar;
    PhysicsSystem::AddStepListener(&secondCar);

    second->Frame(Time::fixedDeltaTime);
    EXPECT_EQ(firstCar.before, 0);
    EXPECT_EQ(secondCar.before, 1);
    EXPECT_EQ(secondCar.after, 1);
    EXPECT_EQ(secondWorld.StepCount(), 1u);
    EXPECT_EQ(firstWorld.StepCount(), 0u);

    second.reset();
    EXPECT_EQ(PhysicsSystem::Instance(), &firstWorld);
    first->Frame(Time::fixedDeltaTime);
    EXPECT_EQ(firstCar.before, 1);
    EXPECT_EQ(secondCar.before, 1) << "the gone engine's listener is not called by the other world";
    PhysicsSystem::RemoveStepListener(&firstCar);
    first->Frame(Time::fixedDeltaTime);
    EXPECT_EQ(firstCar.before, 1);
}

}  // namespace
}  // namespace sl
