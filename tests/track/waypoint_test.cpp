/*
 * Tests how cars follow the waypoint chain and how they are put back on it. CarResetAndWrongWay
 * tracks the player's progress and heading and answers the ResetCar message, CarReset is the
 * button that triggers it, and AiCarReset watches the opponent by itself. The chain has to exist
 * before the tracking components are added. Cars are placed by hand and a few frames are run so
 * that the trackers notice, which makes elapsed time part of every scenario.
 */
#include "core/percentage_calculate.h"
#include "platform/ui/button.h"
#include "track/ai_car_reset.h"
#include "track/car_reset.h"
#include "track/car_reset_and_wrong_way.h"

#include "street_fixture.h"

namespace sl::test {
namespace {

// A straight chain of waypoints every 20 m along +z, each facing along the road.
class WaypointTest : public StreetTest {
protected:
    // Waypoint i stands at z = 20 + 20i, so a car left at the origin is 20 m short of the first.
    // Their default rotation faces +z, which makes a car's yaw equal to its angle from the road.
    void Chain(int count = 6) {
        GameObject* container = GameObject::Create("WayPoint Container");
        for (int i = 0; i < count; ++i) {
            GameObject* wp = GameObject::Create("WayPoint " + std::to_string(i), container);
            wp->transform()->SetPosition({0, 0, 20.0f + 20.0f * static_cast<float>(i)});
        }
    }
    // A bare object standing in for a car: the tracking only reads and sets its transform.
    GameObject* Marker(const std::string& tag) {
        GameObject* o = GameObject::Create("Car");
        o->SetTag(tag);
        return o;
    }
};

TEST_F(WaypointTest, ProgressCountsEveryWaypointReachedAndKeepsCountingOnASecondLap) {
    Chain(4);
    GameObject* car = Marker("Player");
    auto* tracking = car->AddComponent<CarResetAndWrongWay>();
    auto* progress = car->AddComponent<PercentageCalculate>();
    progress->TotalWayPoints = 4;
    Run(0.1f);
    // Down the chain twice, passing each waypoint within reach (3 m to the side, at another height).
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < 4; ++i) {
            // One metre short and 3 m aside is about 3.2 m away on the flat. Two frames per stop
            // are enough for the tracker to count it.
            car->transform()->SetPosition({3, 1.5f, 20.0f + 20.0f * static_cast<float>(i) - 1});
            Run(1 / 30.0f);
        }
    // The total keeps growing, 4 waypoints times 2 laps, while the index of the next one wraps to
    // 0.
    EXPECT_EQ(tracking->myWayPoint, 8);
    EXPECT_EQ(tracking->currentWaypoint, 0) << "past the last waypoint it drives to the first again";
    EXPECT_EQ(progress->myWayPoint, 8);
    // The next waypoint is at z = 20, so the car is now 380 m from it.
    car->transform()->SetPosition({0, 0, 400});
    Run(0.1f);
    EXPECT_EQ(tracking->myWayPoint, 8) << "a waypoint further than dist away is not reached";
}

TEST_F(WaypointTest, WrongWaySignFromNinetyOneDegrees) {
    Chain();
    GameObject* car = Marker("Player");
    auto* tracking = car->AddComponent<CarResetAndWrongWay>();
    GameObject* sign = GameObject::Create("WrongWay");
    sign->SetActive(false);
    tracking->WrongWayHUD = sign;
    // The limit is bracketed by 90.9 and 91.5. The angle has no sign: a yaw of -100 counts as 100,
    // so turning either way sets off the sign.
    const struct {
        float yaw;
        bool wrong;
    } cases[] = {{0, false}, {45, false}, {90.9f, false}, {91.5f, true}, {100, true}, {-100, true}, {180, true}};
    for (const auto& c : cases) {
        car->transform()->SetEulerAngles({0, c.yaw, 0});
        Run(1 / 30.0f);
        EXPECT_EQ(sign->ActiveSelf(), c.wrong) << c.yaw;
        EXPECT_NEAR(tracking->angle, std::fabs(c.yaw), 1.0f) << c.yaw;
    }
}

TEST_F(WaypointTest, ResetPutsThePlayerAtTheLastWaypointAtMostEveryFourSeconds) {
    Chain();
    GameObject* car = Marker("Player");
    auto* tracking = car->AddComponent<CarResetAndWrongWay>();
    Run(0.1f);
    car->transform()->SetPosition({30, 0, 5});
    car->SendMessage("ResetCar");
    EXPECT_EQ(car->transform()->position().z, 20) << "on the first stretch the reference is the first waypoint";
    // Passing within a metre of z = 20 and then 40 makes the second waypoint the last one reached,
    // and so the place for the next reset.
    for (float z : {19.0f, 39.0f}) {
        car->transform()->SetPosition({0, 0, z});
        Run(1 / 30.0f);
    }
    car->transform()->SetPosition({25, 0, 50});
    car->transform()->SetEulerAngles({0, 150, 0});
    Run(1 / 30.0f);
    // Only six frames, 0.1 s, have passed since the first reset, so this one is refused. The
    // position is read without a frame in between because the message acts at once.
    car->SendMessage("ResetCar");
    EXPECT_EQ(car->transform()->position().x, 25) << "within 4 s of the last reset nothing moves";
    Run(4.0f);
    car->SendMessage("ResetCar");
    EXPECT_EQ(car->transform()->position(), (Vector3{0, 0, 40}));
    EXPECT_NEAR(car->transform()->eulerAngles().y, 0, 1e-3f);
    EXPECT_FALSE(tracking->reset);
}

TEST_F(WaypointTest, ResetButtonRestsTenSecondsAtTheStartAndAfterEachPress) {
    Chain();
    GameObject* car = Marker("Player");
    car->AddComponent<CarResetAndWrongWay>();
    GameObject* o = GameObject::Create("Reset");
    auto* button = o->AddComponent<Button>();
    auto* reset = o->AddComponent<CarReset>();
    // The two runs end at 9.9 s and 10.1 s, either side of the ten-second rest.
    Run(9.9f);
    EXPECT_FALSE(button->isEnabled);
    Run(0.2f);
    EXPECT_TRUE(button->isEnabled);
    car->transform()->SetPosition({40, 0, 10});
    reset->OnClick();
    EXPECT_EQ(car->transform()->position().x, 0);
    EXPECT_FALSE(button->isEnabled);
    // Moved off the road again, so a second press that worked would be seen in x.
    car->transform()->SetPosition({40, 0, 10});
    reset->OnClick();
    EXPECT_EQ(car->transform()->position().x, 40) << "a rested button does nothing";
    Run(10.1f);
    EXPECT_TRUE(button->isEnabled);
}

class AiCarResetTest : public WaypointTest {
protected:
    // The car is left 5 m past the first waypoint and 15 m before the second, so the first remains
    // its reference and resets lead to z = 20.
    void SetUp() override {
        Chain();
        ai = Marker("Enemy");
        recovery = ai->AddComponent<AiCarReset>();
        ai->transform()->SetPosition({0.3f, 0, 25.2f});
        Run(0.1f);
    }
    GameObject* ai = nullptr;
    AiCarReset* recovery = nullptr;
};

TEST_F(AiCarResetTest, StuckWatchComparesWholeMetrePositionsEveryThreeSeconds) {
    // The first sample is taken 15 s after the component starts.
    Run(14.9f);
    // A car rocking back and forth inside one whole-metre cell is stuck; one that crossed a boundary
    // by a few centimetres is not.
    ai->transform()->SetPosition({0.9f, 0, 25.9f});
    // The sample at 15 s saw cell (0, 25). The move to 1.02 comes just before the one at 18 s,
    // which finds cell (1, 25) and lets the car be.
    Run(2.9f);
    ai->transform()->SetPosition({1.02f, 0, 25.9f});
    Run(0.2f);
    EXPECT_EQ(recovery->resets, 0) << "crossed x = 1";
    // Positions are cut to whole metres, not rounded: 1.7 and 1.2 are both 1, 25.1 and 25.6 both
    // 25. The sample at 21 s therefore sees no change and resets the car, though it moved half a
    // metre.
    ai->transform()->SetPosition({1.7f, 0, 25.1f});
    Run(1.5f);
    ai->transform()->SetPosition({1.2f, 0, 25.6f});
    Run(1.5f);
    EXPECT_EQ(recovery->resets, 1);
    EXPECT_EQ(ai->transform()->position(), (Vector3{0, 0, 20})) << "back at its reference waypoint";
    // The watch starts over from there, 3 s per sample without the first delay.
    Run(3.05f);
    EXPECT_EQ(recovery->resets, 2);
}

TEST_F(AiCarResetTest, FacingTheWrongWayPutsItBackTwoSecondsLater) {
    ai->transform()->SetPosition({0, 0, 30});
    ai->transform()->SetEulerAngles({0, 100, 0});
    // This happens well before the stuck watch takes its first sample at 15 s, so the reset can
    // only come from the heading.
    Run(1.9f);
    EXPECT_EQ(recovery->resets, 0);
    Run(0.2f);
    EXPECT_EQ(recovery->resets, 1);
    EXPECT_NEAR(ai->transform()->eulerAngles().y, 0, 1e-3f);
    // Held for 2.5 s in all, longer than the two-second delay, so a wrong-way reset would have
    // come by the end.
    ai->transform()->SetEulerAngles({0, 90.9f, 0});
    Run(1.5f);
    ai->transform()->SetPosition({2, 0, 20});  // moved on, so the stuck watch leaves it alone
    Run(1.0f);
    EXPECT_EQ(recovery->resets, 1) << "90.9 degrees is not the wrong way";
}

}  // namespace
}  // namespace sl::test
