#include "core/race_setup.h"
#include "core/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "track/car_reset.h"
#include "track/cops_manager.h"
#include "track/finish_line_js.h"
#include "track/msg_to_cop_manager.h"
#include "track/nos_button.h"
#include "track/police_car.h"
#include "track/street_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Both courses: a 14 m road and 3 m of pavement each side before the barriers.
constexpr float kInsideBarriers = 10.3f;

// What the police did in one whole street race, driven by the scripted pilot.
struct PoliceRun {
    // The course's police, as built.
    int radioCalls = 0;   // triggers with a call
    int payingCalls = 0;  // road block calls and second chatter calls
    int hunters = 0;      // patrols and parked chasers (not the road blocks' cars)
    // What happened.
    bool finished = false;
    int calls = 0;
    int copScore = 0;
    int triggersLeft = 0;
    int pursuing = 0;        // police cars out after the player at the finish
    float worstOffRoad = 0;  // m: the furthest any police car out on the chase got from the course's centre
};

// Flat distance from `p` to the closed line through the waypoints.
float DistanceToChain(const std::vector<Vector3>& chain, Vector3 p) {
    float best = 1e9f;
    for (size_t i = 0; i < chain.size(); ++i) {
        const Vector3 a{chain[i].x, 0, chain[i].z};
        const Vector3 b{chain[(i + 1) % chain.size()].x, 0, chain[(i + 1) % chain.size()].z};
        const Vector3 q{p.x, 0, p.z};
        const Vector3 ab = b - a;
        const float t = std::clamp(Vector3::Dot(q - a, ab) / std::max(Vector3::Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, (q - (a + ab * t)).Length());
    }
    return best;
}

PoliceRun RaceWithPolice(const std::string& track, uint64_t seed) {
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    ProfileStore::SetString("ControlsShown", "Yes");
    ProfileStore::SetString("Controls", "Button");
    ProfileStore::SetString("ButtonIntstruction", "Shown");
    ResetRaceSetup();
    Random::Seed(seed);
    Time::Reset();
    Input::Reset();
    CarInput::ReleaseAll();
    VehicleSettings::Instance().Reset();
    PoliceRun run;
    PhysicsSystem physics;
    InputSystem input;
    auto engine = std::make_unique<Engine>();
    engine->AddSystem(&physics);
    engine->AddSystem(&input);
    EXPECT_TRUE(engine->LoadSceneNow(track));
    engine->Frame(kFrame);
    GameObject* car = engine->FindWithTag("Player");
    auto* pilot = car->AddComponent<StreetPilot>();
    pilot->car = car;
    pilot->nosButton = engine->FindObjectOfType<NosButton>(true);
    pilot->resetButton = engine->FindObjectOfType<CarReset>(true);
    for (msgToCopManager* t : engine->FindObjectsOfType<msgToCopManager>(true)) {
        run.radioCalls += t->Msg.empty() ? 0 : 1;
        run.payingCalls += t->Msg == "LowRoadBlocks" || t->Msg == "RequestRoadBlock" || t->Msg == "SecChatterCall";
    }
    for (PoliceCar* cop : engine->FindObjectsOfType<PoliceCar>(true)) run.hunters += cop->LightsOn ? 0 : 1;
    engine->Find("RaceStart")->GetComponent<Button>()->Click();
    std::vector<Vector3> chain;
    for (Transform* t : engine->Find("WayPoint Container")->transform()->Children()) chain.push_back(t->position());
    auto* line = engine->FindObjectOfType<FinishLineJS>(true);
    for (int frame = 0; frame < static_cast<int>(240 / kFrame) && !line->finished; ++frame) {
        engine->Frame(kFrame);
        if (frame % 30) continue;
        for (PoliceCar* cop : engine->FindObjectsOfType<PoliceCar>())
            if (cop->Pursuing) {
                const float off = DistanceToChain(chain, cop->transform()->position());
                run.worstOffRoad = std::max(run.worstOffRoad, off);
            }
    }
    run.finished = line->finished;
    run.calls = engine->FindObjectOfType<CopsManager>()->callsPlayed;
    run.copScore = engine->FindObjectOfType<ScoreManager>()->CopScore;
    run.triggersLeft = static_cast<int>(engine->FindObjectsOfType<msgToCopManager>(true).size());
    for (PoliceCar* cop : engine->FindObjectsOfType<PoliceCar>()) run.pursuing += cop->Pursuing ? 1 : 0;
    engine->RemoveSystem(&input);
    engine->RemoveSystem(&physics);
    engine.reset();
    Input::Reset();
    ResetRaceSetup();
    return run;
}

// A race round either track sets off every radio trigger once, each paying call pays once, and every
// patrol and woken chaser is still after the player at the line, none of them having left the road.
TEST(StreetPoliceTest, ThePoliceJoinAWholeRaceOnBothTracks) {
    for (const char* track : {"DayTrack", "NightTrack"}) {
        SCOPED_TRACE(track);
        const PoliceRun run = RaceWithPolice(track, 3);
        ASSERT_TRUE(run.finished);
        ASSERT_GT(run.payingCalls, 0);
        EXPECT_EQ(run.calls, run.radioCalls + 1) << "and the opening chatter";
        EXPECT_EQ(run.triggersLeft, 0);
        EXPECT_GE(run.copScore, run.payingCalls * 425);
        EXPECT_LE(run.copScore, run.payingCalls * 544);
        EXPECT_EQ(run.pursuing, run.hunters);
        EXPECT_LT(run.worstOffRoad, kInsideBarriers);
    }
}

}  // namespace
}  // namespace sl
