/*
 * Tests the police of a race: radio calls with their notices and pay, patrols, triggers and
 * chasers. The plain fixture builds score keeper, notices and police without a track and moves
 * time on in fixed frames, so delays are checked by looking shortly before and after they end. The
 * circuit fixture adds physics, a road and a player's car to watch the police cars really drive.
 * Calls go in as messages or direct method calls, and their effect is read from the score, the
 * notices and the radio's call count.
 */
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/street_car.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/test_track.h"
#include "track/cops_manager.h"
#include "track/enable_chaser.h"
#include "track/msg_to_cop_manager.h"
#include "track/police_car.h"
#include "track/police_rig.h"
#include "track/show_notification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A race screen's notices and score keeper and one police radio, without a track.
class PoliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
        Time::timeScale = 1;
        // A fixed seed makes the random amounts the same on each run, which the comparison of two
        // notices' texts relies on.
        Random::Seed(7);
    }
    void TearDown() override {
        Time::timeScale = 1;
        ResetRaceSetup();
    }

    // Turns off the visuals; each test then adds the road blocks, patrols or triggers it needs.
    static PoliceLayout Bare() {
        PoliceLayout layout;
        layout.visuals = false;
        return layout;
    }
    // Fills in the call and the chaser but leaves the trigger's own pose at its default. A test in
    // which a car really drives into the trigger must set that too.
    static PoliceTriggerPlan Trigger(const std::string& msg, Pose chaser) {
        PoliceTriggerPlan t;
        t.msg = msg;
        t.hasChaser = true;
        t.chaser = chaser;
        return t;
    }

    // The order matters: the notices need the score keeper and the police need the notices.
    void Build(const PoliceLayout& layout = Bare()) {
        engine.BuildBatch([&] {
            GameObject* canvas = GameObject::Create("Canvas");
            score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
            notices = BuildRaceNotices(canvas, score);
            police = BuildPolice(layout, notices);
        });
        engine.Frame(kFrame);
    }

    void Run(float seconds) {
        // Rounds to the nearest frame. The float division may land just below a whole number, and
        // plain truncation would then run one frame too few; 0.2 s is meant to be 12 frames.
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    // The cash and the mod points one avoided police notice draws next.
    static std::pair<int, int> NextAvoidedDraws(uint64_t seed) {
        // Draws in advance what the notice will draw, so the ranges and the order, cash before
        // mods, must match the notice's own. Any other draw between this call and the notice would
        // shift the numbers.
        Random::Seed(seed);
        const int cash = Random::Range(425, 545);
        const int mods = Random::Range(50, 90);
        // Puts the generator back to the start, so the notice gets the same two numbers.
        Random::Seed(seed);
        return {cash, mods};
    }

    Engine engine;
    ScoreManager* score = nullptr;
    ShowNotification* notices = nullptr;
    Police police;
};

TEST_F(PoliceTest, RoadBlocksAndTheSecondCallPayWhilePlainChatterPaysNothing) {
    struct Case {
        const char* message;
        bool pays;
    };
    const Case cases[] = {
        {"LowRoadBlocks", true}, {"RequestRoadBlock", true}, {"SecChatterCall", true}, {"NewChatter", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Build();
        // Lets the scene settle before the generator is seeded, so that draws made at the start
        // cannot disturb the prediction.
        Run(0.5f);
        const auto [cash, mods] = NextAvoidedDraws(40);
        police.radio->gameObject()->SendMessage(c.message);
        EXPECT_EQ(police.radio->callsPlayed, 1);
        EXPECT_FALSE(notices->base->ActiveSelf()) << "the notice comes 0.2 s after the call";
        Run(0.25f);
        if (c.pays) {
            EXPECT_EQ(score->CopScore, cash);
            EXPECT_EQ(score->DriftScore, mods);
            EXPECT_TRUE(notices->base->ActiveSelf());
            EXPECT_EQ(notices->NotifyLabel->text, "Cops Avoided + " + std::to_string(cash));
        } else {
            EXPECT_EQ(score->CopScore, 0);
            EXPECT_EQ(score->DriftScore, 0);
            EXPECT_FALSE(notices->base->ActiveSelf());
        }
        // 1.75 s after the call, just past the 0.2 s delay and the 1.5 s on screen.
        Run(1.5f);
        EXPECT_FALSE(notices->base->ActiveSelf()) << "a notice stays 1.5 s";
        // Clears this case's objects and runs a frame before the next Build creates its own score
        // keeper, notices and police.
        for (GameObject* root : {police.root, notices->gameObject(), score->gameObject()}) Destroy(root);
        engine.Frame(kFrame);
    }
}

TEST_F(PoliceTest, ASecondNoticeRewritesTheFirstAndGoesWithIt) {
    Build();
    // The first call's notice shows at 0.2 s and is due to go at 1.7 s. The second call comes at
    // 1.0 s and rewrites the text at 1.2 s, but does not extend the time, so at 1.8 s the notice
    // is gone although the second text was up for only about half a second.
    police.radio->RequestRoadBlock();
    Run(1.0f);
    const std::string first = notices->NotifyLabel->text;
    police.radio->LowRoadBlocks();
    Run(0.3f);
    EXPECT_NE(notices->NotifyLabel->text, first);
    Run(0.5f);  // 1.8 s after the first call: its notice time is up
    EXPECT_FALSE(notices->base->ActiveSelf());
    // Both calls are paid even though they shared one notice. Cash runs from 425 to 544, as the
    // upper end of the range is not drawn, so two payments lie between 850 and 1088.
    EXPECT_GE(score->CopScore, 850);
    EXPECT_LE(score->CopScore, 1088);
}

TEST_F(PoliceTest, DamageNoticeShowsTheDamageForOneAndAHalfSeconds) {
    Build();
    notices->gameObject()->SendMessage("ShowDamage", 3);
    EXPECT_TRUE(notices->DamageBase->ActiveSelf());
    EXPECT_EQ(notices->DamageLabel->text, "Damage  -3");
    EXPECT_EQ(notices->DamageAmount, 3);
    // Looks at 1.4 s and at 1.6 s, on either side of the 1.5 s limit.
    Run(1.4f);
    EXPECT_TRUE(notices->DamageBase->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(notices->DamageBase->ActiveSelf());
    EXPECT_EQ(score->CopScore, 0);
}

TEST_F(PoliceTest, OpeningChatterPlaysOnceTenSecondsAfterItStarts) {
    Build();
    police.radio->gameObject()->SendMessage("Chatter");
    Run(9.9f);
    EXPECT_EQ(police.radio->callsPlayed, 0);
    Run(0.2f);
    EXPECT_EQ(police.radio->callsPlayed, 1);
    EXPECT_TRUE(police.radio->GetComponent<AudioSource>()->isPlaying());
    // Long enough for another ten-second wait to run out, so a repeated call would show in the
    // count.
    Run(15);
    EXPECT_EQ(police.radio->callsPlayed, 1);
    EXPECT_EQ(score->CopScore, 0);
}

TEST_F(PoliceTest, RoadBlockSetPiecesComeOnWithTheScene) {
    PoliceLayout layout = Bare();
    layout.roadBlocks = {Pose{{0, 0, 50}, {}}, Pose{{0, 0, 150}, {}}};
    Build(layout);
    ASSERT_EQ(police.radio->CopCases.size(), 2u);
    // Asks for the whole hierarchy, since a site switched on under a parent that is off would
    // still not be in the scene.
    for (GameObject* site : police.roadBlocks) EXPECT_TRUE(site->ActiveInHierarchy());
}

TEST_F(PoliceTest, PatrolsComeOutAfterFiveSecondsExceptInDeliveries) {
    struct Case {
        const char* gameType;
        bool comeOut;
    };
    for (const Case& c : {Case{"Mission", true}, Case{"TimeTrial", true}, Case{"Delivery", false}}) {
        SCOPED_TRACE(c.gameType);
        // Set before Build, so the type is in place when the patrols are created and their wait
        // begins.
        GameManager::GameType = c.gameType;
        PoliceLayout layout = Bare();
        layout.patrols = {Pose{{0, 0, -20}, {}}};
        Build(layout);
        Run(4.9f);
        EXPECT_FALSE(police.patrols[0]->ActiveSelf());
        Run(0.2f);
        EXPECT_EQ(police.patrols[0]->ActiveSelf(), c.comeOut);
        // The further ten seconds show that a delivery's patrol is not just late and that the
        // others stay out.
        Run(10);
        EXPECT_EQ(police.patrols[0]->ActiveSelf(), c.comeOut);
        for (GameObject* root : {police.root, notices->gameObject(), score->gameObject()}) Destroy(root);
        engine.Frame(kFrame);
    }
}

// A body of a car with the given tag, to drive into a trigger by hand.
const Collider& CarBody(const std::string& tag) {
    // Only a tagged box, with no car behind it, which is enough because the trigger is called by
    // hand. The scene owns the collider, so the returned reference is good only as long as its
    // object lives.
    GameObject* body = GameObject::Create("Body " + tag);
    body->SetTag(tag);
    auto* col = body->AddComponent<Collider>();
    col->SetBox({1.8f, 1, 4.3f});
    return *col;
}

TEST_F(PoliceTest, OnlyThePlayersCarSetsOffATriggerAndItFiresOnce) {
    PoliceLayout layout = Bare();
    layout.triggers = {Trigger("RequestRoadBlock", {{8, 0, 10}, {}})};
    Build(layout);
    msgToCopManager* trigger = police.triggers[0];
    auto* chaser = police.chasers[0]->GetComponent<CarController>();
    ASSERT_FALSE(chaser->Enabled());
    ASSERT_FALSE(chaser->canControl);

    for (const char* other : {"EnemyCar", "PoliceCar", "Untagged"}) trigger->OnTriggerEnter(CarBody(other));
    // A trigger that has fired is gone after a second, so waiting two would expose one wrongly set
    // off by another car.
    Run(2);
    ASSERT_TRUE(trigger->gameObject()->ActiveInHierarchy()) << "other cars leave the trigger armed";
    EXPECT_EQ(police.radio->callsPlayed, 0);
    EXPECT_FALSE(chaser->Enabled());

    const Collider& player = CarBody("PlayerCar");
    // Taken before firing because the trigger destroys its object. The reference then turns false,
    // while the plain pointer must not be used any more.
    Ref<GameObject> triggerObject(trigger->gameObject());
    trigger->OnTriggerEnter(player);
    // The object stays for another second after firing, so it can be entered again and has to
    // ignore that itself.
    trigger->OnTriggerEnter(player);
    EXPECT_EQ(police.radio->callsPlayed, 1);
    EXPECT_TRUE(chaser->Enabled());
    EXPECT_TRUE(chaser->canControl);
    Run(0.9f);
    EXPECT_TRUE(triggerObject);
    Run(0.2f);
    EXPECT_FALSE(triggerObject) << "the trigger goes a second after it fired";
    EXPECT_GT(score->CopScore, 0);
}

TEST_F(PoliceTest, ATriggerWithoutACallStillReleasesItsChaser) {
    PoliceLayout layout = Bare();
    layout.triggers = {Trigger("", {{8, 0, 10}, {}})};
    Build(layout);
    police.triggers[0]->OnTriggerEnter(CarBody("PlayerCar"));
    EXPECT_TRUE(police.chasers[0]->GetComponent<CarController>()->Enabled());
    EXPECT_EQ(police.radio->callsPlayed, 0);
    // Longer than the 0.2 s a notice takes to arrive, so a score of zero means that no payment was
    // still on its way.
    Run(0.5f);
    EXPECT_EQ(score->CopScore, 0);
}

// The police on the test circuit, with a player's car on its grid (driven by the AI when `driven`).
class PoliceOnCircuitTest : public PoliceTest {
protected:
    void SetUp() override {
        // The base setup comes first and is undone last in TearDown.
        PoliceTest::SetUp();
        VehicleSettings::Instance().Reset();
        engine.AddSystem(&physics);
    }
    void TearDown() override {
        // The engine belongs to the base class and outlives the physics member declared here, so
        // the system is removed before that member is destroyed.
        engine.RemoveSystem(&physics);
        PoliceTest::TearDown();
    }
    // Faces from point i to the next one; the last point wraps round to the first, but i itself
    // must be below the number of points. The side offset runs along the right vector, so -9 puts
    // a car nine units to the left of the centre line, and 0.4 lifts it off the ground.
    Pose PoseAt(size_t i, float side) const {
        const Vector3 dir = (line[(i + 1) % line.size()] - line[i]).Normalized();
        const Vector3 right = Vector3::Cross(Vector3::Up(), dir).Normalized();
        return Pose{line[i] + right * side + Vector3{0, 0.4f, 0}, Quaternion::LookRotation(dir)};
    }
    void BuildCircuit(const PoliceLayout& layout, bool driven) {
        engine.BuildBatch([&] {
            TestTrackOptions track;
            // The track's own cars are left out, because the test needs a player's car with known
            // tags that either drives itself or stands still.
            track.aiCars = 0;
            track.visuals = false;
            track.playerCar = false;
            BuildTestTrack(track);
            StreetCarOptions desc;
            desc.name = "Player";
            desc.rootTag = "Player";
            desc.bodyTag = "PlayerCar";
            desc.position = PoseAt(2, 0).position;
            desc.rotation = PoseAt(2, 0).rotation;
            desc.visuals = false;
            desc.aiDriven = driven;
            desc.maxSpeed = 150;
            player = BuildStreetCar(desc);
            GameObject* canvas = GameObject::Create("Canvas");
            score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
            notices = BuildRaceNotices(canvas, score);
            police = BuildPolice(layout, notices);
        });
    }
    // Distance on the ground, ignoring height, to the nearest centre point. Between two points
    // this is never less than the true distance to the line, so a check that it stays under a
    // limit errs on the strict side.
    float OffRoad(Vector3 at) const {
        float best = 1e9f;
        for (const Vector3& p : line) best = std::min(best, Vector3{at.x - p.x, 0, at.z - p.z}.Length());
        return best;
    }

    PhysicsSystem physics;
    std::vector<Vector3> line = TestTrackCentreLine();
    GameObject* player = nullptr;
};

// The player's car passes a road block call and wakes the police car parked beside the road, which sets
// off after it along the road with lights and siren.
TEST_F(PoliceOnCircuitTest, AWokenChaserHuntsThePlayerAlongTheRoad) {
    PoliceLayout layout = Bare();
    // The player starts at point 2, reaches the trigger at point 14 and only then comes to the
    // chaser parked beside point 18.
    layout.triggers = {Trigger("RequestRoadBlock", PoseAt(18, -9))};
    layout.triggers[0].pose = PoseAt(14, 0);
    BuildCircuit(layout, true);
    GameObject* chaser = police.chasers[0];
    auto* cop = chaser->GetComponent<PoliceCar>();
    const Vector3 parkedAt = chaser->transform()->position();
    // Checked before the player gets to the trigger, so any movement here would be the parked car
    // rolling or sliding by itself.
    Run(3);
    EXPECT_FALSE(cop->Pursuing);
    EXPECT_LT((chaser->transform()->position() - parkedAt).Length(), 0.5f) << "parked cars stay put";
    Run(20);
    EXPECT_TRUE(cop->Pursuing);
    EXPECT_TRUE(chaser->GetComponent<AudioSource>()->isPlaying()) << "the siren";
    const Vector3 at = chaser->transform()->position();
    EXPECT_GT((at - parkedAt).Length(), 100.0f);
    EXPECT_LT((at - player->transform()->position()).Length(), 120.0f) << "it keeps up with the player";
    EXPECT_LT(OffRoad(at), kTestTrackBarrierOffset) << "on the road, not in the barriers";
    // One call has been paid, and 425 is the least a single notice can draw.
    EXPECT_GE(score->CopScore, 425);
}

// A patrol brought out while the player still stands on the grid drives up and waits behind the car.
TEST_F(PoliceOnCircuitTest, APatrolWaitsBehindACarStandingStill) {
    PoliceLayout layout = Bare();
    // Fourteen points before the end of the closed line is sixteen behind the player's spot at
    // point 2, so the patrol comes up from behind.
    layout.patrols = {PoseAt(line.size() - 14, 0)};
    BuildCircuit(layout, false);
    const Vector3 grid = player->transform()->position();
    auto* cop = police.patrols[0]->GetComponent<PoliceCar>();
    Run(4);
    EXPECT_FALSE(police.patrols[0]->ActiveSelf());
    // Thirty seconds in all. The patrol comes out after five, which leaves it about 25 s to drive
    // up and stop.
    Run(26);
    EXPECT_TRUE(cop->Pursuing);
    EXPECT_TRUE(cop->Closing);
    // Measured between the two cars' positions, not their bumpers, so the lower limit of 5 has to
    // allow for the length of the cars as well.
    const float gap = (police.patrols[0]->transform()->position() - player->transform()->position()).Length();
    EXPECT_GT(gap, 5.0f);
    EXPECT_LT(gap, 16.0f);
    EXPECT_LT((player->transform()->position() - grid).Length(), 0.5f) << "never pushed off its spot";
    EXPECT_LT(police.patrols[0]->GetComponent<CarController>()->currentSpeed, 1.0f) << "it stands";
}

}  // namespace
}  // namespace sl
