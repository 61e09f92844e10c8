/*
 * Plays whole street races without a player, in fixed steps of game time, and turns the outcomes
 * into a text report. Each race gets its own session, which resets the global game state, loads
 * the track, puts a pilot in the player's car and steps the engine until the finish or the time
 * limit. Settings, input, time and random numbers are shared by the whole process, so only one
 * session may live at a time. Check the options first, then test Ready() before Start() and
 * Finish().
 */
#include "scenes/street_sim.h"

#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/race_continue.h"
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
#include "platform/render/mesh_cache.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "track/car_reset.h"
#include "track/delivery_damage.h"
#include "track/finish_line_js.h"
#include "track/nos_button.h"
#include "track/race_timer.h"
#include "track/street_pilot.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace sl {
namespace {

// A fixed step instead of the real clock, so a result does not depend on how fast the machine
// runs. The limit below comes to about 18000 steps.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTimeLimit = 300.0f;  // game seconds before a run counts as not finished

// The stores are switched to memory first, so the writes below never reach a player's saved
// profile. ResetRaceSetup has to come before the race fields are set, or it could undo them.
void SetUpRecord(const StreetSimOptions& o) {
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    ResetRaceSetup();
    ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    ProfileStore::SetString(keys::kControls, "Button");
    ProfileStore::SetString(keys::kButtonIntstruction, "Shown");
    GameManager::GameType = o.type;
    GameManager::myBonus = 2000;
    GameManager::MissionTime = o.timeLimitMs;
    GameManager::DeliveryHealth = o.health;
    CarActivatorRecord::PlayerIndex = o.car;
    CarActivatorRecord::EnemyIndex = o.enemy;
    const RosterCar* enemy = CarRoster::Game().Find(o.enemy);
    // A negative enemyPR asks for the rival's stock rating, while 0 counts as a real rating. A
    // rival that is not in the roster gets 0.
    GameManager::EnemyPR = o.enemyPR >= 0 ? o.enemyPR : (enemy ? enemy->StockPR : 0);
    LoadLevelRecord::LevelName = o.track;
}

StreetPilot* AddPilot(Engine& engine, const StreetSimOptions& o) {
    // Without a car tagged "Player" there is no pilot, and the constructor then reports the scene
    // as unusable.
    GameObject* car = engine.FindWithTag("Player");
    if (!car) return nullptr;
    auto* pilot = car->AddComponent<StreetPilot>();
    pilot->corneringGrip = o.grip;
    pilot->car = car;
    pilot->nosButton = engine.FindObjectOfType<NosButton>(true);
    pilot->resetButton = engine.FindObjectOfType<CarReset>(true);
    return pilot;
}

}  // namespace

// Owned by the session, while the engine is only given their addresses. They must therefore
// outlive their registration with the engine.
struct StreetSimSession::Systems {
    PhysicsSystem physics;
    InputSystem input;
};

// Everything global is reset before the engine exists, so a race starts from the same state
// whatever ran before it. Leaves the session not ready if the track does not load or is no street
// race.
StreetSimSession::StreetSimSession(const StreetSimOptions& o, uint64_t seed) : systems_(std::make_unique<Systems>()) {
    SetUpRecord(o);
    Random::Seed(seed);
    Time::Reset();
    Input::Reset();
    CarInput::ReleaseAll();
    VehicleSettings::Instance().Reset();
    engine_ = std::make_unique<Engine>();
    engine_->SetMeasureFrameCpu(false);
    engine_->AddSystem(&systems_->physics);
    engine_->AddSystem(&systems_->input);
    AudioListener::SetPause(true);  // nobody listens
    if (!engine_->LoadSceneNow(o.track)) return;
    // One step lets the scene's objects start up before they are searched. It bypasses Frame(), so
    // it does not count towards the simulated time.
    engine_->Frame(kFrame);
    pilot_ = AddPilot(*engine_, o);
    // Finish() uses the pilot and the finish line without testing them, so both are required here.
    ready_ = pilot_ && engine_->FindObjectOfType<RaceContinue>(true) && engine_->FindObjectOfType<FinishLineJS>(true);
    if (!ready_) Log::Error("sim: the scene \"" + o.track + "\" is not a street race");
}

// The systems are taken out while the engine is still alive, and the engine goes before the
// members that hold them. The audio pause is global and has to be lifted by hand.
StreetSimSession::~StreetSimSession() {
    AudioListener::SetPause(false);
    engine_->RemoveSystem(&systems_->input);
    engine_->RemoveSystem(&systems_->physics);
    engine_.reset();
    Input::Reset();
    Log::ClearSink();
}

void StreetSimSession::Start() {
    // Starts the race as a player would, by pressing the continue button.
    if (auto* go = engine_->FindObjectOfType<RaceContinue>(true)) go->OnClick();
}

void StreetSimSession::Frame(float dt) {
    engine_->Frame(dt);
    run_.simulated += dt;
}

void StreetSimSession::ReleaseAllPolice() {
    for (CarController* car : engine_->FindObjectsOfType<CarController>(true)) {
        GameObject* root = car->gameObject();
        if (root->Tag() != "Police") continue;
        // An object under an inactive parent stays inactive, so the parent is switched on as well.
        // Only the direct parent is looked at.
        if (root->Parent() && !root->Parent()->ActiveSelf()) root->Parent()->SetActive(true);
        root->SetActive(true);
        car->SetEnabled(true);
        car->EnableControls();
    }
}

// Needs a session that is ready and started; an unstarted race would just run into the time limit.
StreetSimRun StreetSimSession::Finish() {
    auto* line = engine_->FindObjectOfType<FinishLineJS>(true);
    auto* clock = engine_->FindObjectOfType<RaceTimer>(true);
    while (run_.simulated < kTimeLimit && !line->finished) {
        Frame(kFrame);
        // Notes the clock on the first step where the rival has won and the player is still
        // driving. A time of 0 means not noted yet, which keeps later steps from overwriting it.
        if (line->lose && run_.enemyTime == 0 && !line->finished) run_.enemyTime = clock->timecount;
    }
    run_.finished = line->finished;
    // A win counts only together with a finish, so a run cut off by the limit is never won.
    run_.won = line->finished && line->Win;
    // Milliseconds to seconds: 83450 becomes 83.45. An unfinished run keeps 0.
    run_.playerTime = line->finished ? static_cast<float>(line->CurrentMissionTime) / 1000.0f : 0;
    if (auto* score = engine_->FindObjectOfType<ScoreManager>()) run_.copScore = score->CopScore;
    if (GameObject* car = engine_->FindWithTag("Player"))
        if (auto* damage = car->GetComponent<DeliveryDamage>()) run_.health = damage->Damage;
    run_.resets = pilot_->resets;
    return run_;
}

// An unusable scene gives a default run. The session ends with this call, so the next race builds
// a new engine.
StreetSimRun RaceStreetOnce(const StreetSimOptions& o, uint64_t seed) {
    StreetSimSession session(o, seed);
    if (!session.Ready()) return {};
    session.Start();
    return session.Finish();
}

int StreetSimResult::Wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const StreetSimRun& r) { return r.won; }));
}

float StreetSimResult::WinRate() const {
    // No runs gives 0 instead of a division by zero.
    return runs.empty() ? 0 : static_cast<float>(Wins()) / static_cast<float>(runs.size());
}

float StreetSimResult::SimulatedSeconds() const {
    float t = 0;
    for (const StreetSimRun& r : runs) t += r.simulated;
    return t;
}

// Returns the first problem found, or an empty text when the options can be used. The roster is
// checked first because the highest model number comes from its count. The rival's rating, grip,
// time limit and health are not checked.
std::string ValidateStreetSim(const StreetSimOptions& o) {
    const CarRoster& roster = CarRoster::Game();
    if (roster.Count() == 0) return "the car roster could not be read";
    const std::string last = std::to_string(roster.Count() - 1);
    if (!roster.Find(o.car)) return "--car must be a car model from 0 to " + last;
    if (!roster.Find(o.enemy)) return "--enemy must be a car model from 0 to " + last;
    if (o.track != "DayTrack" && o.track != "NightTrack") return "--track must be DayTrack or NightTrack";
    if (o.type != "Mission" && o.type != "TimeTrial" && o.type != "Delivery")
        return "--type must be Mission, TimeTrial or Delivery";
    if (o.runs < 1) return "--runs must be at least 1";
    if (!SceneRegistry::Has(o.track)) return "the scene \"" + o.track + "\" is not built into this game";
    return {};
}

StreetSimResult RunStreetSim(const StreetSimOptions& o) {
    // The cars' meshes are made once for the whole run and shared by every race's cars.
    MeshCache shared;
    StreetSimResult result;
    // Each run has its own seed: starting from 100, three runs use 100, 101 and 102. Row n of the
    // report can be repeated alone with the first seed plus n - 1.
    for (int k = 0; k < o.runs; ++k) result.runs.push_back(RaceStreetOnce(o, o.seed + static_cast<uint64_t>(k)));
    return result;
}

std::string FormatStreetSim(const StreetSimOptions& o, const StreetSimResult& r) {
    const CarRoster& roster = CarRoster::Game();
    const RosterCar* me = roster.Find(o.car);
    const RosterCar* them = roster.Find(o.enemy);
    std::string out;
    char line[320];
    std::snprintf(line, sizeof line, "%s %s: %s (PR %d)", o.track.c_str(), o.type.c_str(),
                  me ? me->DisplayName.c_str() : "?", me ? me->StockPR : 0);
    out += line;
    if (o.type == "Mission") {
        // The same rule as in SetUpRecord; keep the two alike, or the report names a rating that
        // was not raced.
        const int pr = o.enemyPR >= 0 ? o.enemyPR : (them ? them->StockPR : 0);
        std::snprintf(line, sizeof line, " against %s (PR %d)", them ? them->DisplayName.c_str() : "?", pr);
        out += line;
    } else if (o.type == "TimeTrial") {
        std::snprintf(line, sizeof line, ", limit %.2f s", o.timeLimitMs / 1000.0);
        out += line;
    } else {
        std::snprintf(line, sizeof line, ", health to keep %d %%", o.health);
        out += line;
    }
    std::snprintf(line, sizeof line, ", %d runs from seed %llu\n", static_cast<int>(r.runs.size()),
                  static_cast<unsigned long long>(o.seed));
    out += line;
    std::snprintf(line, sizeof line, "wins %d/%d  win rate %.0f%%\n", r.Wins(), static_cast<int>(r.runs.size()),
                  r.WinRate() * 100.0f);
    out += line;
    out += "run  result  time      rival     police  health  resets\n";
    for (size_t i = 0; i < r.runs.size(); ++i) {
        const StreetSimRun& run = r.runs[i];
        // The dash stays when no rival time was noted, that is, when enemyTime is still 0.
        char rival[16] = "-";
        if (run.enemyTime > 0) std::snprintf(rival, sizeof rival, "%.2fs", run.enemyTime);
        // DNF is tested before the win, and such a row shows a time of 0.00s. Rows count from 1.
        std::snprintf(line, sizeof line, "%3zu  %-6s  %7.2fs  %-8s  %6d  %5d%%  %6d\n", i + 1,
                      !run.finished ? "DNF" : (run.won ? "won" : "lost"), run.playerTime, rival, run.copScore,
                      run.health, run.resets);
        out += line;
    }
    return out;
}

}  // namespace sl
