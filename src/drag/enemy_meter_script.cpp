/*
 * Drives the opponent's needle and bar, which in turn tell the opponent's car when to shift. After
 * the launch, Update raises the needle while the car pulls and lowers it during a gear change, and
 * the GearChange sequence times the switch between the two. The car's controller calls
 * StarterLaunched for first gear and StartGearChange for the later ones.
 */
#include "drag/enemy_meter_script.h"

#include "drag/ff_drag_ai_controller.h"
#include "drag/meter_dial.h"
#include "drag/shift_bands.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/sprite.h"

#include <algorithm>

namespace sl {
namespace {
using shiftbands::kOpponentRest;
}

void EnemyMeterScript::Start() {
    if (GameObject* e = FindWithTag("Enemy")) Enemy = e->GetComponent<FF_DragAIController>();
}

void EnemyMeterScript::Update() {
    if (currentGear == 5) gearsEnd = true;
    if (!launched) return;
    float dt = Time::deltaTime;
    // With no bar set the reading counts as at rest, so the needle can climb but never falls.
    float v = GasFill ? GasFill->fillAmount : kOpponentRest;
    float angle = RPMNeedleRotation;
    if (isAccel && !changingGear && !RaceEnded)
        angle += MeterSpeed * dt;
    else if (v > kOpponentRest)
        angle -= MeterSpeed * dt;
    else
        return;
    RPMNeedleRotation = angle;
    // In top gear the needle would climb on past the dial's face; what is shown (and the engine note
    // that follows the bar) stops at the end of the face. The shift timing reads the same values below it.
    meterdial::Show(Needle, GasFill, std::min(angle, shiftbands::kDialSweep), kOpponentRest, fill_diff);
}

// Call this once the opponent's MeterUp has its final value, because it is copied here and not
// read again. If Start found no opponent, MeterUpSpeed keeps its own setting.
void EnemyMeterScript::StarterLaunched() {
    currentGear = 1;
    if (Enemy) MeterUpSpeed = static_cast<float>(Enemy->MeterUp);
    isAccel = false;
    launched = true;
    StartGearChange();
}

void EnemyMeterScript::StartGearChange() { StartSequence(GearChange()); }

// changingGear keeps the needle falling for the whole sequence, whatever isAccel says: 150 degrees
// a second for 0.32 to 0.42 seconds is about 48 to 63 degrees, unless the bar reaches rest first.
// Only at the end does MeterUpSpeed take over, so that the climb can resume.
Sequence EnemyMeterScript::GearChange() {
    MeterSpeed = 150;
    changingGear = true;
    shiftDelay = Random::Range(0.22f, 0.32f);
    co_await Wait(shiftDelay);
    isAccel = true;
    co_await Wait(0.05f);
    isAccel = false;
    co_await Wait(0.05f);
    isAccel = true;
    shiftDelay = ShiftUp;
    MeterSpeed = MeterUpSpeed;
    changingGear = false;
}

SL_REGISTER(EnemyMeterScript)
void EnemyMeterScript::Reflect(ClassInfo<EnemyMeterScript>& c) {
    using T = EnemyMeterScript;
    c.Name("EnemyMeterScript")
        .Field("isAccel", &T::isAccel)
        .Field("launched", &T::launched)
        .Field("GasFill", &T::GasFill)
        .Field("Needle", &T::Needle)
        .Field("RPMNeedleRotation", &T::RPMNeedleRotation)
        .Field("MeterSpeed", &T::MeterSpeed)
        .Field("MeterUpSpeed", &T::MeterUpSpeed)
        .Field("ShiftUp", &T::ShiftUp)
        .Field("currentGear", &T::currentGear)
        .Field("shiftDelay", &T::shiftDelay)
        .Field("changingGear", &T::changingGear)
        .Field("Enemy", &T::Enemy)
        .Field("RaceEnded", &T::RaceEnded)
        .Field("gearsEnd", &T::gearsEnd)
        .Field("fill_diff", &T::fill_diff)
        .Message("StarterLaunched", &T::StarterLaunched)
        .Message("StartGearChange", &T::StartGearChange);
}

}  // namespace sl
