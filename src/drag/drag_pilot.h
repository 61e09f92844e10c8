#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class MeterScript;
class GasPedal;
class Button;
struct DragRace;

// A scripted driver for headless races (the balancing simulator, benchmarks, scenario tests). It works
// the race's own controls as a player would: holds and lets go of the gas pedal to keep the needle in
// the launch band until the launch, then presses the gear button when the needle reaches the shift
// point it picked for that gear, and fires the nitro once in `nitroGear`.
class DragPilot : public Component {
    SL_COMPONENT(DragPilot)
public:
    // "perfect": inside the perfect bands; "good": a spread around them; "sloppy": early and late.
    std::string skill = "perfect";
    Ref<MeterScript> meter;
    Ref<GasPedal> pedal;
    Ref<Button> gearButton;
    Ref<Button> nosButton;
    int nitroGear = 2;  // 0: never
    int shifts = 0;

    // A pilot on the race's canvas, working that race's pedal, gear and nitro buttons.
    static DragPilot* Seat(const DragRace& race, const std::string& skill = "perfect");

    void Start() override;
    void Update() override;

private:
    void PickShiftPoint();
    float launchPoint_ = 0.555f;
    float shiftPoint_ = 0.745f;
};

}  // namespace sl
