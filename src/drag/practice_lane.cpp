/*
 * Runs the lane around the race: each frame Update() settles the pending start, the time scale and
 * the keys, then counts what the recorder has noted and, in a drill, reloads the scene. The
 * switches and counts live in PracticeSession's statics, which outlast the reload, while the
 * component's own flags begin afresh with each run. Again() leaves startAtOnce for the next
 * Start() to pick up.
 */
#include "drag/practice_lane.h"

#include "drag/race_continue.h"
#include "drag/starter.h"
#include "drag/time_slip_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"

namespace sl {

void PracticeSession::Reset() {
    slowMotion = launchDrill = startAtOnce = false;
    launches = perfectLaunches = shifts = perfectShifts = 0;
}

void PracticeLane::Start() {
    ShowSwitches();
    ShowCounts();
    // A drill's reset and AGAIN go straight to the line: the intro card is passed and the cut-scene
    // skipped as soon as it starts.
    if (PracticeSession::startAtOnce) {
        // Cleared as it is taken up, so a later ordinary entry shows the intro card again.
        PracticeSession::startAtOnce = false;
        starting_ = true;
    }
}

// On the first frame, once every part of the race has started: the card goes and the cut-scene begins,
// to be skipped at once.
void PracticeLane::StartAtOnce() {
    starting_ = false;
    skipping_ = true;
    if (StartButton && StartButton->myMain) StartButton->myMain->SetActive(false);
    if (RaceStarter) RaceStarter->StartAnim();
}

void PracticeLane::Update() {
    if (starting_) StartAtOnce();
    // The pause menu and the tutorial put the time back to 1 when they let go of it.
    if (PracticeSession::slowMotion && Time::timeScale == 1.0f) Time::timeScale = kSlowMotion;
    // The skip stays pending until the cut-scene reports that it runs, then happens once.
    if (skipping_ && RaceStarter && RaceStarter->CutSceneRunning()) {
        RaceStarter->SkipCutScene();
        skipping_ = false;
    }
    if (Input::GetKeyDown(Key::S) || Input::GetPadButtonDown(PadButton::Back)) ToggleSlowMotion();
    if (Input::GetKeyDown(Key::D) || Input::GetPadButtonDown(PadButton::DpadDown)) ToggleDrill();
    Count();
    // Count() comes first so this run's grades are in the totals before the reload; resetting_
    // keeps later frames from asking for it again.
    if (PracticeSession::launchDrill && !resetting_ && Recorder && Recorder->Slip().sixtyFoot >= 0) {
        resetting_ = true;
        Again();
    }
}

void PracticeLane::OnDestroy() {
    // The time scale is global, so half speed would carry over into the next scene.
    if (Time::timeScale == kSlowMotion) Time::timeScale = 1;
}

void PracticeLane::Count() {
    if (!Recorder) return;
    // A launch counts at the green, graded or not, and once per run.
    if (Recorder->Recording && !greenSeen_) {
        greenSeen_ = true;
        ++PracticeSession::launches;
        ShowCounts();
    }
    const auto& grades = Recorder->Slip().grades;
    // counted_ marks how far the grades have been read, so each adds once. A grade from gear 0 is
    // the launch, already in the total: a perfect launch and two perfect shifts of three show 1/1
    // and 2/3.
    for (; counted_ < grades.size(); ++counted_) {
        bool perfect = grades[counted_].grade == shiftbands::Grade::Perfect;
        if (grades[counted_].fromGear == 0) {
            PracticeSession::perfectLaunches += perfect;
        } else {
            ++PracticeSession::shifts;
            PracticeSession::perfectShifts += perfect;
        }
        ShowCounts();
    }
}

void PracticeLane::ToggleSlowMotion() {
    PracticeSession::slowMotion = !PracticeSession::slowMotion;
    // While time stands still only the switch changes, so the toggle does not end a pause;
    // Update() applies slow motion once the scale is back at 1.
    if (Time::timeScale > 0) Time::timeScale = PracticeSession::slowMotion ? kSlowMotion : 1.0f;
    ShowSwitches();
}

void PracticeLane::ToggleDrill() {
    PracticeSession::launchDrill = !PracticeSession::launchDrill;
    ShowSwitches();
}

void PracticeLane::Again() {
    PracticeSession::startAtOnce = true;
    LoadScene(Scene);
}

void PracticeLane::ShowSwitches() {
    if (SlowCaption) SlowCaption->text = PracticeSession::slowMotion ? "SLOW MOTION  ON" : "SLOW MOTION  OFF";
    if (DrillCaption) DrillCaption->text = PracticeSession::launchDrill ? "LAUNCH DRILL  ON" : "LAUNCH DRILL  OFF";
}

void PracticeLane::ShowCounts() {
    if (!Counts) return;
    Counts->text = "PERFECT LAUNCHES " + std::to_string(PracticeSession::perfectLaunches) + "/" +
                   std::to_string(PracticeSession::launches) + "\nPERFECT SHIFTS " +
                   std::to_string(PracticeSession::perfectShifts) + "/" + std::to_string(PracticeSession::shifts);
}

SL_REGISTER(PracticeLane)
void PracticeLane::Reflect(ClassInfo<PracticeLane>& c) {
    using T = PracticeLane;
    c.Name("PracticeLane")
        .Field("Scene", &T::Scene)
        .Field("Recorder", &T::Recorder)
        .Field("RaceStarter", &T::RaceStarter)
        .Field("StartButton", &T::StartButton)
        .Field("Counts", &T::Counts)
        .Field("SlowCaption", &T::SlowCaption)
        .Field("DrillCaption", &T::DrillCaption)
        .Message("ToggleSlowMotion", &T::ToggleSlowMotion)
        .Message("ToggleDrill", &T::ToggleDrill)
        .Message("Again", &T::Again);
}

}  // namespace sl
