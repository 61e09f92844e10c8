/*
 * Runs the test track scene one physics step per frame and judges the race from the cars'
 * positions, speeds and counters. A test loads the scene with a seed, steps it, and then compares
 * the outcome with limits or with the hash of another run. Controls, time and vehicle settings are
 * static state shared by the whole process, so the fixture resets them before any scene is loaded.
 * The centre line is fetched separately from the scene and serves as the yardstick for staying on
 * the road.
 */
#include "scenes/test_track.h"

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"

#include "vehicle_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace sl {
namespace {

struct TestTrack : ::testing::Test {
    Engine engine;
    PhysicsSystem physics;
    InputSystem input;
    std::vector<Vector3> centre = TestTrackCentreLine();

    TestTrack() {
        Time::Reset();
        Input::Reset();
        CarInput::ReleaseAll();
        VehicleSettings::Instance().Reset();
        engine.AddSystem(&input);
        engine.AddSystem(&physics);
    }
    ~TestTrack() override {
        engine.RemoveSystem(&input);
        CarInput::ReleaseAll();
    }
    void Load(uint64_t seed) {
        // Seeding comes before loading so that random draws made during the load follow the seed
        // too. The function must return void because ASSERT_TRUE leaves it with a plain return.
        Random::Seed(seed);
        ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    }
    void Step() { engine.Frame(Time::fixedDeltaTime); }
    // Shortest ground distance from p to the closed centre line. The modulo joins the last point
    // back to the first. Neighbouring points must differ, or the division by the squared length
    // has a zero divisor.
    float OffCentre(Vector3 p) const {
        float best = 1e9f;
        const size_t n = centre.size();
        for (size_t i = 0; i < n; ++i) {
            // Distance to the segment, on the ground.
            const Vector3 a = centre[i], b = centre[(i + 1) % n];
            const Vector3 ab = b - a, ap = Vector3{p.x, 0, p.z} - a;
            // Clamping keeps the nearest point on the segment. For a = (0,0,0), b = (10,0,0) and p
            // = (12,5,3), t is 120 / 100, cut to 1, which leaves (2,0,3) and a distance of about
            // 3.6.
            const float t = std::clamp(Vector3::Dot(ap, ab) / ab.SqrLength(), 0.0f, 1.0f);
            best = std::min(best, (ap - ab * t).Length());
        }
        return best;
    }
    std::vector<CarController*> Cars() { return engine.FindObjectsOfType<CarController>(); }
};

TEST_F(TestTrack, AnAiCarLapsThreeTimesOnTheRoadWithoutStalling) {
    Load(1);
    std::vector<AiDriver*> drivers = engine.FindObjectsOfType<AiDriver>();
    ASSERT_EQ(drivers.size(), 2u);
    ASSERT_EQ(drivers[0]->Waypoints().size(), 40u);
    float worstOffCentre = 0;
    std::vector<float> slowFor(drivers.size(), 0.0f), longestSlow(drivers.size(), 0.0f);
    int steps = 0;
    // The cap of 12000 steps, 240 seconds at 50 steps a second, makes a driver that never finishes
    // fail the test rather than hang it.
    while (drivers[0]->lapsCompleted < 3 && steps < 50 * 240) {
        Step();
        ++steps;
        for (size_t i = 0; i < drivers.size(); ++i) {
            worstOffCentre = std::max(worstOffCentre, OffCentre(drivers[i]->transform()->position()));
            // Crawling past the player's car standing on the grid is fine; standing still is not.
            slowFor[i] = drivers[i]->GetComponent<CarController>()->currentSpeed < 10.0f
                             ? slowFor[i] + Time::fixedDeltaTime
                             : 0.0f;
            // The first 150 steps are not recorded, but slowFor is already counting. A car still
            // slow since the start at step 151 brings in about 3 seconds at once and breaks the 2
            // second limit.
            if (steps > 50 * 3) longestSlow[i] = std::max(longestSlow[i], slowFor[i]);
        }
    }
    EXPECT_GE(drivers[0]->lapsCompleted, 3);
    // The loop ends when the first driver completes three laps, so the second may still be on its
    // third.
    EXPECT_GE(drivers[1]->lapsCompleted, 2);
    EXPECT_LT(worstOffCentre, kTestTrackRoadWidth * 0.5f + 0.5f) << "a wheel on the kerb at most";
    for (float s : longestSlow) EXPECT_LT(s, 2.0f) << "never stalled once under way";
    for (AiDriver* d : drivers) EXPECT_EQ(d->recoveries, 0);
    // Three laps of about 900 m at racing pace.
    EXPECT_LT(steps * Time::fixedDeltaTime, 110.0f);
}

TEST_F(TestTrack, ACarStandingOnTheGridIsDrivenRound) {
    Load(1);
    GameObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 start = player->transform()->position();
    for (int i = 0; i < 50 * 70; ++i) Step();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), start), 0.3f);
    EXPECT_EQ(player->GetComponent<CarController>()->crashCount, 0);
}

// Every car's pose and motion after a run, as one number.
uint64_t StateHash(const std::vector<CarController*>& cars) {
    uint64_t h = 1469598103934665603ull;
    // Works on the raw bits, low byte first, so even the smallest rounding difference changes the
    // result. Multiplying after each xor makes the order of the values, and so of the cars, count.
    auto mix = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (CarController* c : cars) {
        const Transform& t = *c->transform();
        const Vector3 p = t.position(), v = c->GetComponent<Rigidbody>()->velocity();
        const Quaternion q = t.rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z}) mix(f);
    }
    return h;
}

// The player's inputs over time: full throttle, a weave, a boost and a brake.
void ScriptedInput(int step, float steerBias) {
    const float t = step * Time::fixedDeltaTime;
    CarInput::SetButton(CarInput::Button::Gas, !(t > 20 && t < 22));
    CarInput::SetButton(CarInput::Button::Brake, t > 20 && t < 22);
    // The bias makes the weave lopsided: at 0.3, Right is held while the sine is above 0.2 but
    // Left only while it is below -0.8. At 0 both thresholds are 0.5 from the middle.
    const float weave = std::sin(t * 0.8f) + steerBias;
    CarInput::SetButton(CarInput::Button::Left, weave < -0.5f);
    CarInput::SetButton(CarInput::Button::Right, weave > 0.5f);
    Input::PushKey(Key::Space, t > 30 && t < 34);
}

TEST_F(TestTrack, OneSeedAndOneInputScriptGiveTheSameRace) {
    // Each call reloads the scene in the same engine. ScriptedInput sets all its controls on every
    // step, so nothing held at the end of one run leaks into the next.
    auto run = [&](uint64_t seed, float steerBias) {
        Load(seed);
        for (int i = 0; i < 50 * 60; ++i) {
            ScriptedInput(i, steerBias);
            Step();
        }
        return StateHash(Cars());
    };
    const uint64_t first = run(5, 0.0f);
    const uint64_t second = run(5, 0.0f);
    EXPECT_EQ(first, second);
    EXPECT_NE(run(5, 0.3f), first) << "the hash sees a different drive";
}

}  // namespace
}  // namespace sl
