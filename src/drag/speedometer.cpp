/*
 * Turns the player's car state into a whole-number road speed on a label. Start finds the tagged
 * car and writes the unit once; Update then works out the reading and touches the label only when
 * the number has changed.
 */
#include "drag/speedometer.h"

#include "drag/ff_drag_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"

#include <cmath>
#include <string>

namespace sl {

int Speedometer::Reading(float metresPerSecond, bool miles) {
    float perHour = metresPerSecond * 3.6f;
    if (miles) perHour /= 1.609344f;
    // Negative speeds read as 0. 50 m/s gives 180 km/h, or 111.85 mph, which shows as 112.
    return static_cast<int>(std::lround(std::max(perHour, 0.0f)));
}

void Speedometer::ShowUnit() { SetLabelText(UnitLabel, useMiles ? "MPH" : "KM/H"); }

void Speedometer::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
    ShowUnit();
}

void Speedometer::Update() {
    // A drag car covers cap × speed ÷ 10 metres a second (its slide along the strip).
    float metres = Player ? static_cast<float>(Player->CurrentGearSpeed()) * Player->currentSpeed / 10.0f : 0.0f;
    int reading = Reading(metres, useMiles);
    // shown_ starts at -1, which no reading can equal, so the first update writes the label even
    // at 0.
    if (reading == shown_) return;
    shown_ = reading;
    SetLabelText(SpeedLabel, std::to_string(reading));
}

SL_REGISTER(Speedometer)
void Speedometer::Reflect(ClassInfo<Speedometer>& c) {
    using T = Speedometer;
    c.Name("Speedometer")
        .Field("useMiles", &T::useMiles)
        .Field("SpeedLabel", &T::SpeedLabel)
        .Field("UnitLabel", &T::UnitLabel)
        .Field("Player", &T::Player)
        .Message("ShowUnit", &T::ShowUnit);
}

}  // namespace sl
