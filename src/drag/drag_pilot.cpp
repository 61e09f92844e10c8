/*
 * Drives a race by script, reading the rev bar's fill and answering through the pedal and buttons.
 * Seat wires the pilot to a race, and Start draws the launch point and the first shift point. Each
 * Update then either hovers the revs before the launch or, after it, shifts and fires the nitro.
 */
#include "drag/drag_pilot.h"

#include "drag/drag_race_rig.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

namespace sl {

// The race needs its canvas, gear button and nitro button in place, since they are used here
// without a null check.
DragPilot* DragPilot::Seat(const DragRace& race, const std::string& skill) {
    auto* pilot = race.canvas->AddComponent<DragPilot>();
    pilot->skill = skill;
    pilot->meter = race.meter;
    pilot->pedal = race.gasPedal;
    pilot->gearButton = race.gearButton->GetComponent<Button>();
    pilot->nosButton = race.nosButton->GetComponent<Button>();
    return pilot;
}

void DragPilot::Start() {
    // Any skill other than "perfect" or "good" gets the widest range.
    launchPoint_ = skill == "perfect" ? 0.554f
                   : skill == "good"  ? Random::Range(0.53f, 0.575f)
                                      : Random::Range(0.50f, 0.62f);
    PickShiftPoint();
}

// Runs once at start and again after each shift, so every gear has its own target. The last branch
// picks early or late with even odds and leaves out the stretch from 0.70 to 0.765.
void DragPilot::PickShiftPoint() {
    if (skill == "perfect")
        shiftPoint_ = Random::Range(0.735f, 0.755f);
    else if (skill == "good")
        shiftPoint_ = Random::Range(0.705f, 0.772f);
    else
        shiftPoint_ = Random::Value() < 0.5f ? Random::Range(0.60f, 0.70f) : Random::Range(0.765f, 0.785f);
}

void DragPilot::Update() {
    if (!meter || !meter->GasFill) return;
    float v = meter->GasFill->fillAmount;
    if (!meter->launched) {
        if (!pedal || !pedal->gameObject()->ActiveInHierarchy()) return;
        // Rev up to the launch point and hover there. The pedal's own blip may drop it meanwhile, so the
        // meter says whether it is held.
        bool want = v < launchPoint_;
        // Calls the pedal only when its state must change: with a launch point of 0.554, a fill of
        // 0.50 asks for a press and 0.56 for a release.
        if (want != meter->padelShift) pedal->OnPress(want);
        return;
    }
    // From fifth gear on, and during a gear change, the pilot presses nothing.
    if (meter->changingGear || meter->currentGear >= 5) return;
    bool usable = gearButton && gearButton->gameObject()->ActiveInHierarchy() && gearButton->touchEnabled;
    if (usable && v >= shiftPoint_) {
        gearButton->Click();
        // Counts the pilot's clicks, whatever the button makes of them.
        ++shifts;
        PickShiftPoint();
    }
    // A nitroGear of 0 or less switches this off.
    if (nitroGear > 0 && meter->currentGear == nitroGear && nosButton && nosButton->gameObject()->ActiveInHierarchy())
        nosButton->Click();
}

SL_REGISTER(DragPilot)
void DragPilot::Reflect(ClassInfo<DragPilot>& c) {
    c.Name("DragPilot")
        .Field("skill", &DragPilot::skill)
        .Field("meter", &DragPilot::meter)
        .Field("pedal", &DragPilot::pedal)
        .Field("gearButton", &DragPilot::gearButton)
        .Field("nosButton", &DragPilot::nosButton)
        .Field("nitroGear", &DragPilot::nitroGear)
        .Field("shifts", &DragPilot::shifts);
}

}  // namespace sl
