/*
 * Runs one drag race many times without a display loop and sums up the results. RunDragSim calls
 * RaceOnce with a rising seed; that starts a fresh profile, writes the race's set-up into global
 * records, loads the scene into a new engine and lets a DragPilot drive while two LineWatch
 * objects time the cars. The records must be written before the scene loads. RaceOnce relies on
 * options that ValidateDragSim has accepted, and FormatDragSim prints wins, averages and time
 * quantiles from the collected runs.
 */
#include "scenes/drag_sim.h"

#include "core/car_roster.h"
#include "core/fresh_run.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_pilot.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/mesh_cache.h"
#include "platform/ui/button.h"
#include "track/race_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTimeLimit = 90.0f;  // game seconds before a run counts as not finished

// Takes its own copy because it sorts. Values between two entries are interpolated: for 10, 12,
// 13, 17 and q 0.5 the place is 1.5, halfway between 12 and 13, giving 12.5. At q 1 the upper
// index is capped at the last entry, and an empty list gives 0.
float Quantile(std::vector<float> v, float q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    float at = std::clamp(q, 0.0f, 1.0f) * static_cast<float>(v.size() - 1);
    size_t lo = static_cast<size_t>(at);
    size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<float>(lo));
}

// Follows one car down the strip and notes the race clock when its centre passes the finish line,
// interpolated between the frames either side of the line.
struct LineWatch {
    float lastZ = 0;
    float lastClock = 0;
    // 0 means not crossed yet; once set it is never changed, so later frames beyond the line do
    // not move the time.
    float crossed = 0;
    // Needs a call after each frame, with position and clock from that same frame. With the line
    // at 400, going from 398 at 10.00 s to 402 at 10.02 s gives a fraction of 0.5 and a time of
    // 10.01 s. A clock still at 0 does not count as a crossing.
    void Step(float z, float clock, float lineZ) {
        if (crossed == 0 && z >= lineZ && clock > 0) {
            float span = z - lastZ;
            // A car that hardly moved since the last frame would mean dividing by almost nothing,
            // so the current clock is taken instead.
            float f = span > 1e-5f ? (lineZ - lastZ) / span : 1.0f;
            crossed = lastClock + (clock - lastClock) * std::clamp(f, 0.0f, 1.0f);
        }
        lastZ = z;
        lastClock = clock;
    }
};

// The race's parts, found in one walk of the scene by their exact class: the first made of each, as the
// engine's look-ups find them (none of these classes has a subclass), without a dynamic cast for
// every part on every component of the strip. The cars count only while active; the finish line is
// the last one that is not the camera's trigger.
struct RaceParts {
    MeterScript* meter = nullptr;
    GasPedal* pedal = nullptr;
    FF_ShiftGear* gear = nullptr;
    FF_NosButton* nos = nullptr;
    RaceContinue* go = nullptr;
    RaceTimer* clock = nullptr;
    ScoreManager* score = nullptr;
    FF_DragCarController* player = nullptr;
    FF_DragAIController* enemy = nullptr;
    FinishLine* line = nullptr;
};

// Returns true for a matching type even when the slot is already filled. The first component is
// kept, and the caller still knows this one needs no further tests.
template <class T>
bool Take(Component* c, T*& slot) {
    if (&c->Type() != &T::StaticType()) return false;
    if (!slot) slot = static_cast<T*>(c);
    return true;
}

RaceParts FindRaceParts(const Engine& engine) {
    RaceParts p;
    for (GameObject* o : engine.Objects()) {
        if (o->IsDestroying()) continue;
        const bool active = o->ActiveInHierarchy();
        for (const auto& owned : o->Components()) {
            Component* c = owned.get();
            if (c->IsDestroying()) continue;
            if (Take(c, p.meter) || Take(c, p.pedal) || Take(c, p.gear) || Take(c, p.nos) || Take(c, p.go) ||
                Take(c, p.clock) || Take(c, p.score))
                continue;
            // An inactive car is not taken and falls through to the finish line test, which it
            // cannot match.
            if (active && (Take(c, p.player) || Take(c, p.enemy))) continue;
            // Unlike Take, this overwrites, so the last matching finish line in the walk stays.
            if (&c->Type() == &FinishLine::StaticType() && !static_cast<FinishLine*>(c)->camTrigger)
                p.line = static_cast<FinishLine*>(c);
        }
    }
    return p;
}

// Runs one race from set-up to teardown. If the scene does not load or lacks a needed part, the
// run comes back with its default values, and the teardown still happens.
DragSimRun RaceOnce(const DragSimOptions& o, uint64_t seed) {
    // Every race from nothing, in memory: nothing of one run leaks into the next.
    std::string error;
    // Comes before the settings below, since they are meant for the new run's profile and records.
    StartFreshRun({seed, ""}, error);
    ProfileStore::SetString(keys::kShowTut, keys::kDone);
    CarActivatorRecord::PlayerIndex = o.car;
    CarActivatorRecord::EnemyIndex = o.enemy;
    // A negative enemyPR means the rival's stock rating. The look-up result is used without a null
    // test, so the enemy index must already have been validated.
    GameManager::EnemyPR = o.enemyPR >= 0 ? o.enemyPR : CarRoster::Game().Find(o.enemy)->StockPR;
    LoadLevelRecord::LevelName = o.scene;

    DragSimRun run;
    auto engine = std::make_unique<Engine>();
    engine->SetMeasureFrameCpu(false);
    engine->Add<PhysicsSystem>();
    // Nobody listens: the null mixer skips the engine tones.
    AudioListener::SetPause(true);
    if (engine->LoadSceneNow(o.scene)) {
        // One frame passes before the search, so parts the scene creates or switches on during it
        // are found too.
        engine->Frame(kFrame);
        const RaceParts parts = FindRaceParts(*engine);
        auto* meter = parts.meter;
        auto* pedal = parts.pedal;
        auto* gear = parts.gear;
        auto* nos = parts.nos;
        auto* go = parts.go;
        auto* clock = parts.clock;
        auto* score = parts.score;
        auto* player = parts.player;
        auto* enemy = parts.enemy;
        FinishLine* line = parts.line;
        // The rival is left out of this test: a race without one still runs, and its time stays 0.
        if (meter && pedal && gear && nos && go && clock && score && player && line) {
            // The pilot is given all its settings before the click that starts the race and before
            // the next frame, so it does not run half set up.
            auto* pilot = meter->gameObject()->AddComponent<DragPilot>();
            pilot->skill = o.skill;
            pilot->nitroGear = o.nitroGear;
            pilot->meter = meter;
            pilot->pedal = pedal;
            pilot->gearButton = gear->GetComponent<Button>();
            pilot->nosButton = nos->GetComponent<Button>();
            go->OnClick();
            const float lineZ = line->transform()->position().z;
            LineWatch mine, theirs;
            // Tested again in each frame, because the rival may go away during the race; once the
            // Ref tests false, the loop stops waiting for its time.
            Ref<FF_DragAIController> rival(enemy);
            for (int frame = 0; frame < static_cast<int>(kTimeLimit / kFrame); ++frame) {
                engine->Frame(kFrame);
                run.simulated += kFrame;
                mine.Step(player->transform()->position().z, clock->timecount, lineZ);
                if (rival) theirs.Step(rival->transform()->position().z, clock->timecount, lineZ);
                bool rivalDone = !rival || theirs.crossed > 0;
                // Ends the race once the player has crossed and has the handbrake on, and the
                // rival is in, gone, or more than 20 seconds behind. A player crossing at 12.5
                // waits until the clock passes 32.5 at most; otherwise the time limit ends the
                // loop.
                if (player->isHandbrake && mine.crossed > 0 && (rivalDone || clock->timecount > mine.crossed + 20))
                    break;
            }
            // The times come from the watches here, while the win is the finish line's own
            // verdict; the two are not derived from each other.
            run.finished = mine.crossed > 0;
            run.won = line->win;
            run.playerTime = mine.crossed;
            run.enemyTime = theirs.crossed;
            run.shifts = pilot->shifts;
            run.shiftBonus = score->CopScore;
        } else {
            Log::Error("sim: the scene \"" + o.scene + "\" is not a drag race");
        }
    }
    // The listener's pause is global and would outlast this race, so it is undone. The engine goes
    // before the fresh run ends, so that its objects are destroyed while the run's state still
    // stands.
    AudioListener::SetPause(false);
    engine.reset();
    EndFreshRun();
    Log::ClearSink();
    return run;
}

}  // namespace

int DragSimResult::Wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const DragSimRun& r) { return r.won; }));
}

// A fraction from 0 to 1, and 0 for no runs; the percentage is made when printing.
float DragSimResult::WinRate() const {
    return runs.empty() ? 0 : static_cast<float>(Wins()) / static_cast<float>(runs.size());
}

// Unfinished runs have time 0 and are left out, since they would otherwise pass for the fastest.
// The quantiles therefore describe finished runs only, and are 0 when there are none.
float DragSimResult::PlayerTimeQuantile(float q) const {
    std::vector<float> t;
    for (const DragSimRun& r : runs)
        if (r.playerTime > 0) t.push_back(r.playerTime);
    return Quantile(std::move(t), q);
}

float DragSimResult::EnemyTimeQuantile(float q) const {
    std::vector<float> t;
    for (const DragSimRun& r : runs)
        if (r.enemyTime > 0) t.push_back(r.enemyTime);
    return Quantile(std::move(t), q);
}

// Returns the first problem, or an empty string. The empty roster is ruled out first because the
// messages below name Count() - 1 as the last car.
std::string ValidateDragSim(const DragSimOptions& o) {
    const CarRoster& roster = CarRoster::Game();
    if (roster.Count() == 0) return "the car roster could not be read";
    auto inRoster = [&](int i) { return roster.Find(i) != nullptr; };
    const std::string last = std::to_string(roster.Count() - 1);
    if (!inRoster(o.car)) return "--car must be a car model from 0 to " + last;
    if (!inRoster(o.enemy)) return "--enemy must be a car model from 0 to " + last;
    if (o.skill != "perfect" && o.skill != "good" && o.skill != "sloppy")
        return "--skill must be perfect, good or sloppy";
    if (o.runs < 1) return "--runs must be at least 1";
    if (o.nitroGear < 0 || o.nitroGear > 5) return "--nitro-gear must be 0 (never) to 5";
    if (o.scene != "DragTrack" && o.scene != "Runway" && o.scene != "Tunnel")
        return "--scene must be DragTrack, Runway or Tunnel";
    if (!SceneRegistry::Has(o.scene)) return "the scene \"" + o.scene + "\" is not built into this game";
    return {};
}

DragSimResult RunDragSim(const DragSimOptions& o) {
    // The cars' meshes are made once for the whole run and shared by every race's cars.
    MeshCache shared;
    DragSimResult result;
    // Run k uses seed + k, so with seed 100 the fourth race has seed 103 and can be repeated alone
    // by asking for one run from 103.
    for (int k = 0; k < o.runs; ++k) result.runs.push_back(RaceOnce(o, o.seed + static_cast<uint64_t>(k)));
    return result;
}

std::string FormatDragSim(const DragSimOptions& o, const DragSimResult& r) {
    const CarRoster& roster = CarRoster::Game();
    const RosterCar* me = roster.Find(o.car);
    const RosterCar* them = roster.Find(o.enemy);
    // The same choice of rating as in RaceOnce, but a car missing from the roster gives 0 here
    // instead of being relied on.
    int pr = o.enemyPR >= 0 ? o.enemyPR : (them ? them->StockPR : 0);
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%s: %s (PR %d, %s) against %s (PR %d), %d runs from seed %llu\n", o.scene.c_str(),
                  me ? me->DisplayName.c_str() : "?", me ? me->StockPR : 0, o.skill.c_str(),
                  them ? them->DisplayName.c_str() : "?", pr, static_cast<int>(r.runs.size()),
                  static_cast<unsigned long long>(o.seed));
    out += line;
    int finished = 0, rivalFinished = 0;
    double shifts = 0, bonus = 0;
    for (const DragSimRun& run : r.runs) {
        // The bools add as 0 or 1. The rival has no finished flag, so a time above 0 stands for
        // one.
        finished += run.finished;
        rivalFinished += run.enemyTime > 0;
        shifts += run.shifts;
        bonus += run.shiftBonus;
    }
    // With no runs the divisor is 1, so the averages print as 0 instead of dividing by zero.
    const double n = r.runs.empty() ? 1 : static_cast<double>(r.runs.size());
    std::snprintf(line, sizeof line, "wins %d/%d  win rate %.0f%%  finished %d  shifts %.1f  shift bonus %.0f\n",
                  r.Wins(), static_cast<int>(r.runs.size()), r.WinRate() * 100.0f, finished, shifts / n, bonus / n);
    out += line;
    out += "finishing time   min     p10     median  p90     max\n";
    // Takes the quantile function as a parameter so both cars share one layout. A count of 0
    // prints a note, because the quantiles would otherwise show as times of 0.00s.
    auto row = [&](const char* who, int count, auto quantile) {
        if (count == 0) {
            std::snprintf(line, sizeof line, "%-14s   (never finished)\n", who);
        } else {
            std::snprintf(line, sizeof line, "%-14s %6.2fs %6.2fs %6.2fs %6.2fs %6.2fs\n", who, quantile(0.0f),
                          quantile(0.1f), quantile(0.5f), quantile(0.9f), quantile(1.0f));
        }
        out += line;
    };
    row("player", finished, [&](float q) { return r.PlayerTimeQuantile(q); });
    row("opponent", rivalFinished, [&](float q) { return r.EnemyTimeQuantile(q); });
    return out;
}

}  // namespace sl
