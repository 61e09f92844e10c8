/*
 * Drives cars in a simulated world and checks speed, resets, steering, handling presets, AI
 * pursuit and crash messages. Tests set the shared CarInput buttons, advance time with Run and
 * read the car's state afterwards. Buttons and vehicle settings are global, so a press reaches
 * each car under player control until it is released. The crash tests add a wall and a component
 * that logs the damage messages sent to the car's object.
 */
#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"

#include "vehicle_fixture.h"

#include <cmath>
#include <set>

namespace sl {
namespace {

// Stands in for the game's damage keeper: records every "GetDamage" its car sends.
class DamageLog : public Component {
    SL_COMPONENT(DamageLog)
public:
    std::vector<float> hits;
    void GetDamage(float damage) { hits.push_back(damage); }
};
// Registration and the Message entry tie the string "GetDamage" to the method, so a message sent
// by name lands in hits.
SL_REGISTER(DamageLog)
void DamageLog::Reflect(ClassInfo<DamageLog>& c) { c.Name("DamageLog").Message("GetDamage", &DamageLog::GetDamage); }

// Degrees from +Z towards +X: 0 faces +Z and 90 faces +X. The result jumps between 180 and -180,
// so headings are compared through DeltaAngle and not by subtraction.
float Heading(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * kRad2Deg; }

// Full throttle on the flat settles at the car's maximum speed and stays within 2 % of it, for every
// handling preset and for slow and fast cars alike.
TEST_F(VehicleWorld, FullThrottleHoldsTheMaximumSpeed) {
    struct Case {
        HandlingPreset preset;
        float maxSpeed;
    };
    for (Case c : {Case{HandlingPreset::Racing, 200}, Case{HandlingPreset::SemiArcade, 120},
                   Case{HandlingPreset::Drift, 160}, Case{HandlingPreset::Racing, 320}}) {
        SCOPED_TRACE(std::string(HandlingPresetName(c.preset)) + " " + std::to_string(c.maxSpeed));
        // The preset is a shared setting, chosen before the car is created.
        VehicleSettings::Instance().handlingPreset = c.preset;
        CarController* car = Car("Car" + std::to_string(c.maxSpeed), {}, c.maxSpeed);
        CarInput::SetButton(CarInput::Button::Gas, true);
        // The first 45 seconds are for reaching the top speed. The next 250 steps of 0.02 s sample
        // 5 seconds, and both the lowest and the highest speed must stay in the band: 196 to 204
        // for a maximum of 200.
        Run(45);
        float lo = 1e9f, hi = 0;
        for (int i = 0; i < 250; ++i) {
            Run(0.02f);
            lo = std::min(lo, car->speed());
            hi = std::max(hi, car->speed());
        }
        EXPECT_GT(lo, c.maxSpeed * 0.98f);
        EXPECT_LT(hi, c.maxSpeed * 1.02f);
        // It went straight.
        EXPECT_NEAR(car->transform()->position().x, 0.0f, 1.0f);
        // The pedal is global, so it is let go before the next case. One more step runs after
        // Destroy before another car is placed at the same origin.
        CarInput::ReleaseAll();
        Destroy(car->gameObject());
        Run(0.02f);
    }
}

TEST_F(VehicleWorld, BoostPullsHarderAndPassesTheTopSpeedByABoundedMargin) {
    // The cars start 40 units apart and share one gas button, so boostInput is the only setting
    // that differs.
    CarController* plain = Car("Plain", {-20, 0, 0}, 180);
    CarController* boosted = Car("Boosted", {20, 0, 0}, 180);
    plain->boostInput = 1.0f;
    boosted->boostInput = 2.2f;
    CarInput::SetButton(CarInput::Button::Gas, true);
    Run(3);
    // Checked after 3 seconds, while both are still gaining speed; later the comparison would be
    // between top speeds and not pull.
    EXPECT_GT(boosted->speed(), plain->speed() * 1.25f) << "a boost of 2.2 pulls clearly harder";
    Run(60);
    EXPECT_NEAR(plain->speed(), 180.0f, 180.0f * 0.02f);
    EXPECT_GT(boosted->speed(), 180.0f * 1.05f) << "boosting passes the normal top speed";
    // For a top speed of 180 the boosted car must pass 189, yet its limit may not exceed 225.
    EXPECT_LT(boosted->speed(), boosted->SpeedLimit() * 1.01f);
    EXPECT_LE(boosted->SpeedLimit(), 180.0f * 1.25f);
    // However large the input, the cap stays bounded; back at 1 the car slows to its own top speed.
    boosted->boostInput = 50.0f;
    // An input of 50 gives exactly 1.25 times the top speed, so the limit saturates and doesn't
    // grow with the input.
    EXPECT_FLOAT_EQ(boosted->SpeedLimit(), 180.0f * 1.25f);
    boosted->boostInput = 1.0f;
    Run(30);
    EXPECT_NEAR(boosted->speed(), 180.0f, 180.0f * 0.02f);
}

TEST_F(VehicleWorld, ResetLandsTheCarAtThePoseAtRest) {
    CarController* car = Car();
    CarInput::SetButton(CarInput::Button::Gas, true);
    CarInput::SetButton(CarInput::Button::Right, true);
    Run(4);
    // The car must really be moving, and turning, or the reset would have no motion to clear.
    ASSERT_GT(car->speed(), 20.0f);
    const Vector3 pose{30, 0, -12};
    const Quaternion rot = Quaternion::AngleAxis(135, Vector3::Up());
    // The buttons are released first, otherwise the car would drive away from the pose while it
    // settles.
    CarInput::ReleaseAll();
    car->ResetTo(pose, rot);
    Run(1.5f);
    const Transform& t = *car->transform();
    EXPECT_NEAR(t.position().x, pose.x, 0.05f);
    EXPECT_NEAR(t.position().z, pose.z, 0.05f);
    EXPECT_NEAR(t.position().y, pose.y, 0.1f);
    EXPECT_NEAR(mathf::DeltaAngle(Heading(t), 135.0f), 0.0f, 1.0f);
    EXPECT_LT(std::fabs(car->speed()), 0.2f);
    EXPECT_LT(car->GetComponent<Rigidbody>()->angularVelocity().Length(), 0.02f);
    // Four wheels down shows that the car rests on its suspension and is not hanging or tipped.
    EXPECT_EQ(car->WheelsOnGround(), 4);
}

TEST_F(VehicleWorld, ResetCarMessageRightsACarOnItsRoof) {
    CarController* car = Car("Car", {0, 0, 0});
    car->transform()->SetPosition({5, 2, 5});
    // The roll about the forward axis is applied first and the yaw second, so the car is upside
    // down but still heads 60 degrees. It starts at height 2 and drops onto its roof.
    car->transform()->SetRotation(Quaternion::AngleAxis(60, Vector3::Up()) *
                                  Quaternion::AngleAxis(180, Vector3::Forward()));
    Run(3);
    ASSERT_LT(car->transform()->up().y, 0);
    // Heading and position are read after the fall, since landing may shift the car; the reset
    // must keep these values, not the starting ones.
    const float heading = Heading(*car->transform());
    const Vector3 where = car->transform()->position();
    car->gameObject()->SendMessage("ResetCar");
    Run(1.5f);
    // An up.y of 0.99 allows a tilt of about 8 degrees.
    EXPECT_GT(car->transform()->up().y, 0.99f);
    EXPECT_NEAR(car->transform()->position().x, where.x, 0.1f);
    EXPECT_NEAR(car->transform()->position().z, where.z, 0.1f);
    EXPECT_NEAR(mathf::DeltaAngle(Heading(*car->transform()), heading), 0.0f, 1.0f);
    EXPECT_EQ(car->WheelsOnGround(), 4);
}

TEST_F(VehicleWorld, ControlsOffOrComponentOffHoldTheCar) {
    CarController* car = Car();
    // Gas stays pressed for the whole test, so a car that stands still does so because of its
    // control state and not for lack of input.
    CarInput::SetButton(CarInput::Button::Gas, true);
    car->gameObject()->SendMessage("DisableControls");
    Run(2);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
    car->gameObject()->SendMessage("EnableControls");
    Run(3);
    EXPECT_GT(car->speed(), 30.0f);
    // Cleared mid-race (the finish line does this), the car brakes to a stop.
    car->canControl = false;
    Run(6);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
    // A disabled controller leaves the car parked on its wheels.
    car->canControl = true;
    car->SetEnabled(false);
    Run(2);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
    EXPECT_EQ(car->WheelsOnGround(), 4);
    // The body must stay up on its suspension even though the controller no longer runs.
    EXPECT_GT(car->transform()->Find("Body")->position().y, 0.5f);
}

TEST_F(VehicleWorld, SteeringButtonsRampInAndBack) {
    CarController* car = Car();
    Run(0.5f);
    CarInput::SetButton(CarInput::Button::Right, true);
    Run(0.1f);
    // The input moves at a fixed rate per second: a ramp speed of 4, for example, would give 0.4
    // after 0.1 s. The small tolerance leaves room for a step of timing.
    EXPECT_NEAR(car->steerInput(), car->steerRampSpeed * 0.1f, 0.03f);
    Run(1.0f);
    // The ramp must stop at exactly 1 without overshooting, and the return must likewise stop at
    // exactly 0.
    EXPECT_FLOAT_EQ(car->steerInput(), 1.0f);
    CarInput::SetButton(CarInput::Button::Right, false);
    Run(0.1f);
    EXPECT_NEAR(car->steerInput(), 1.0f - car->steerReturnSpeed * 0.1f, 0.03f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(car->steerInput(), 0.0f);
    CarInput::SetButton(CarInput::Button::Left, true);
    Run(1.0f);
    EXPECT_FLOAT_EQ(car->steerInput(), -1.0f);
}

TEST_F(VehicleWorld, TiltSteersOnlyWhenTheSettingsAskForIt) {
    CarController* car = Car();
    // Tilt counts from the edge of the dead zone, so the dead zone plus half the full-lock range
    // should steer by 0.5.
    Input::SetAcceleration({CarInput::kTiltDeadZone + CarInput::kTiltForFullLock * 0.5f, 0, 0});
    Run(1);
    // The same tilt gives no steering until the setting is switched on, so the later change comes
    // from the setting alone.
    EXPECT_FLOAT_EQ(car->steerInput(), 0.0f);
    VehicleSettings::Instance().SetAccelerometerSteering(true);
    Run(1);
    EXPECT_NEAR(car->steerInput(), 0.5f, 0.02f);
    // A tilt far beyond full lock is clamped to -1.
    Input::SetAcceleration({-1.0f, 0, 0});
    Run(1);
    EXPECT_FLOAT_EQ(car->steerInput(), -1.0f);
    // The reading lives in the static Input, so it is cleared to keep it from steering later cars.
    Input::ClearSensorAcceleration();
}

// The same full-lock turn at speed in each preset: semi-arcade grips hardest and turns tightest, drift
// lets the rear go, and traction assist reins a drift in.
TEST_F(VehicleWorld, HandlingPresetsTurnAndSlideDifferently) {
    struct Turn {
        float slip = 0;    // worst angle between heading and travel, degrees
        float turned = 0;  // heading change over the turn, degrees
    };
    // Each call runs one fresh car through the same turn: 5 seconds straight, then 3 seconds at
    // full lock. Only the preset and the assist strength differ between calls.
    auto turn = [&](HandlingPreset preset, float assist) {
        VehicleSettings::Instance().handlingPreset = preset;
        CarController* car = Car("Car", {}, 200);
        car->tractionHelperStrength = assist;
        CarInput::SetButton(CarInput::Button::Gas, true);
        Run(5);
        CarInput::SetButton(CarInput::Button::Right, true);
        Turn r;
        const float start = Heading(*car->transform());
        float last = start;
        for (int i = 0; i < 150; ++i) {
            Run(0.02f);
            const Vector3 v = car->GetComponent<Rigidbody>()->velocity();
            const Transform& t = *car->transform();
            const float angle =
                std::atan2(std::fabs(Vector3::Dot(v, t.right())), std::fabs(Vector3::Dot(v, t.forward())));
            r.slip = std::max(r.slip, angle * kRad2Deg);
            // Adding up small steps keeps the total right across the jump at 180: going from 170
            // to -170 adds 20. It also lets a turn exceed half a circle.
            r.turned += mathf::DeltaAngle(last, Heading(t));
            last = Heading(t);
        }
        CarInput::ReleaseAll();
        Destroy(car->gameObject());
        Run(0.02f);
        return r;
    };
    const Turn arcade = turn(HandlingPreset::SemiArcade, 0.3f);
    const Turn racing = turn(HandlingPreset::Racing, 0.3f);
    const Turn drift = turn(HandlingPreset::Drift, 0.3f);
    EXPECT_GT(arcade.turned, racing.turned + 10.0f);
    EXPECT_GT(racing.turned, 45.0f) << "it turns rather than ploughing on";
    EXPECT_LT(racing.slip, 10.0f) << "racing does not spin under a held full lock";
    EXPECT_GT(drift.slip, racing.slip + 10.0f);
    // The preset stays Drift and only the assist rises from 0.3 to 1, so the smaller slip comes
    // from the assist.
    EXPECT_LT(turn(HandlingPreset::Drift, 1.0f).slip, drift.slip);
}

// A police car set on a target hunts it down and stays on it.
TEST_F(VehicleWorld, AChasingAiCatchesUpAndStaysClose) {
    CarController* runner = Car("Runner", {0, 0, 40}, 90);
    CarController* cop = Car("Cop", {15, 0, -20}, 160);
    // The cop starts about 62 units behind and to one side, turned about 16 degrees past the
    // direct line, so it has to steer as well as accelerate.
    cop->transform()->SetRotation(Quaternion::AngleAxis(-30, Vector3::Up()));
    cop->gameObject()->AddComponent<AiDriver>()->ChaseTarget(runner->gameObject());
    // The pedal drives the runner only; a car with an AiDriver doesn't obey the player's buttons.
    CarInput::SetButton(CarInput::Button::Gas, true);
    Run(30);
    const float gap = Vector3::Distance(cop->transform()->position(), runner->transform()->position());
    EXPECT_LT(gap, 20.0f);
    float closest = 1e9f;
    for (int i = 0; i < 250; ++i) {
        Run(0.02f);
        // The gap may swing while the cop corrects its path, so the nearest approach over 5 more
        // seconds is tested, not a single moment.
        closest = std::min(closest, Vector3::Distance(cop->transform()->position(), runner->transform()->position()));
    }
    EXPECT_LT(closest, 15.0f);
    EXPECT_GT(cop->speed(), 60.0f) << "it keeps pace";
}

struct Crash : VehicleWorld {
    GameObject* wall = nullptr;
    // The wall stands across +Z, the direction in which an unrotated car at the origin drives, and
    // sits on the barrier layer.
    Crash() {
        wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1, 40});
        auto* c = wall->AddComponent<Collider>();
        c->SetBox({40, 2, 1});
        c->layer = Layer::Barrier;
    }
    // Drives the car at the wall at about `kmh` and returns what it sent.
    std::vector<float> HitAt(CarController* car, float kmh) {
        // Each call adds a new log and returns only that one's hits, so a second run with the same
        // car doesn't count hits from the first.
        auto* log = car->gameObject()->AddComponent<DamageLog>();
        // Impact speed is set through the top speed, since the gas is simply held down. It stays
        // down after the impact too, so the car goes on pushing at the wall until the time is up.
        car->maxSpeed = kmh;
        CarInput::SetButton(CarInput::Button::Gas, true);
        Run(12);
        CarInput::ReleaseAll();
        return log->hits;
    }
};

TEST_F(Crash, OnlyAHardHitOfThePlayersCarSendsDamage) {
    CarController* car = Car("Player", {0, 0, 0});
    EXPECT_TRUE(HitAt(car, 6).empty()) << "a nudge is not a crash";
    car->ResetTo({0, 0, 0}, Quaternion::Identity());
    const auto hits = HitAt(car, 70);
    // Fatal unless there is exactly one hit, because hits[0] is read next. Pushing on against the
    // wall must not send more.
    ASSERT_EQ(hits.size(), 1u) << "one crash, one message";
    EXPECT_GE(hits[0], 1.0f);
    EXPECT_LE(hits[0], 4.0f);
    // Damage comes as a float but must be a whole number.
    EXPECT_EQ(hits[0], std::floor(hits[0]));
}

TEST_F(Crash, TheDamageDrawCoversOneToFour) {
    std::set<int> seen;
    for (int i = 0; i < 14; ++i) {
        // Each round uses a new car at the origin, and the old one is destroyed before the next is
        // made.
        CarController* car = Car("Player" + std::to_string(i), {0, 0, 0});
        for (float h : HitAt(car, 60)) seen.insert(static_cast<int>(h));
        Destroy(car->gameObject());
        Run(0.02f);
    }
    // Comparing whole sets checks both directions: each of 1 to 4 must turn up, and no other value
    // may.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Crash, AnAiDrivenCarNeverSendsDamage) {
    CarController* car = Car("Cop", {0, 0, 0});
    GameObject* bait = GameObject::Create("Bait");
    // The bait lies far beyond the wall on the same line, so the chase leads straight into it.
    bait->transform()->SetPosition({0, 0, 300});
    auto* ai = car->gameObject()->AddComponent<AiDriver>();
    ai->ChaseTarget(bait);
    auto* log = car->gameObject()->AddComponent<DamageLog>();
    car->maxSpeed = 80;
    float furthest = 0;
    for (int i = 0; i < 600; ++i) {
        Run(0.02f);
        // The furthest point is kept because the car may bounce or back away after the impact.
        // Without it, an empty log could just mean that the wall was never reached.
        furthest = std::max(furthest, car->transform()->position().z);
    }
    EXPECT_GT(furthest, 37.0f) << "it hit the wall";
    EXPECT_TRUE(log->hits.empty());
    // With its driver switched off it is still an AI car: it ignores the player's pedals.
    ai->SetEnabled(false);
    car->ResetTo({0, 0, 0}, Quaternion::Identity());
    CarInput::SetButton(CarInput::Button::Gas, true);
    Run(3);
    // The component is disabled but still attached, and that is enough to keep the gas button from
    // moving the car.
    EXPECT_LT(std::fabs(car->speed()), 1.0f);
    EXPECT_TRUE(log->hits.empty());
}

}  // namespace
}  // namespace sl
