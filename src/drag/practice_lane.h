#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/focus_navigator.h"

#include <string>

namespace sl {

class Label;
class Starter;
class RaceContinue;
class TimeSlipRecorder;

// What the practice lane remembers between its runs, in memory only: its two switches and the running
// count of launches and shifts, and whether the next run starts at once (a drill's reset, AGAIN).
struct PracticeSession {
    static inline bool slowMotion = false;
    static inline bool launchDrill = false;
    static inline bool startAtOnce = false;
    static inline int launches = 0;
    static inline int perfectLaunches = 0;
    static inline int shifts = 0;
    static inline int perfectShifts = 0;
    static void Reset();
};

// The practice lane on a drag strip: the car alone, paying and storing nothing. Slow motion runs the
// race's time at half speed (the needle, the car and every timing window with it); the launch drill
// starts the run again once the car is past 60 ft; every graded launch and shift is counted.
class PracticeLane : public Component, public KeyClaimer {
    SL_COMPONENT(PracticeLane)
public:
    static constexpr float kSlowMotion = 0.5f;

    std::string Scene;  // the strip, loaded again for the next run
    Ref<TimeSlipRecorder> Recorder;
    Ref<Starter> RaceStarter;
    Ref<RaceContinue> StartButton;
    Ref<Label> Counts;
    Ref<Label> SlowCaption;
    Ref<Label> DrillCaption;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleSlowMotion();
    void ToggleDrill();
    // The next run on this strip, started at once.
    void Again();

    bool ClaimsKey(Key key) const override { return key == Key::S || key == Key::D; }
    bool ClaimsPadButton(PadButton b) const override { return b == PadButton::Back || b == PadButton::DpadDown; }

private:
    void StartAtOnce();
    void Count();
    void ShowSwitches();
    void ShowCounts();

    size_t counted_ = 0;
    bool greenSeen_ = false;
    bool starting_ = false;
    bool skipping_ = false;
    bool resetting_ = false;
};

}  // namespace sl
