/*
 * Turns shift grades into motion. EarlyShift, PerfectShift and LateShift all go through Shifted,
 * which raises the gear and stores the growth rate that FixedUpdate applies on its next steps.
 * Awake loads the stored levels and ratings first, because CheckWin works from them.
 * EnableControls opens the motion, StopCar switches FixedUpdate from accelerating to braking, and
 * the brake step that reports the end closes the motion again.
 */
#include "drag/ff_drag_car_controller.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_motion.h"
#include "fx/clip_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <algorithm>

namespace sl {

// The values are the gear cap, early and perfect bonuses, in that order. A level other than 1 or 2
// gives zeros, which leave the caps and rates unchanged when added.
DragUpgradeBonus DragUpgradeBonusFor(int level) {
    switch (level) {
        case 1:
            return {1, 0.2f, 0.1f};
        case 2:
            return {2, 0.2f, 0.2f};
        default:
            return {};
    }
}

void FF_DragCarController::Awake() {
    EngineLvl = ProfileStore::GetInt(keys::CarKey(CarName, keys::kEngineLvl));
    GearLvl = ProfileStore::GetInt(keys::CarKey(CarName, keys::kGearLvl));
    NosLevel = ProfileStore::GetInt(keys::CarKey(CarName, keys::kNitroLvl));
    CarPR = ProfileStore::GetInt(keys::CarKey(CarName, keys::kCarPR));
    // A stored rating of 0 counts as no rating, so the car takes its stock value. This must happen
    // before CheckWin compares the ratings.
    if (CarPR == 0) CarPR = StockPR;
    EnemyPR = GameManager::EnemyPR;
    CheckWin();
    // The last active exhaust wins: with entries 0 and 2 active, SelectedNos becomes 2, and with
    // none active it keeps its value. FixedUpdate uses it as an index into NosEffect, so both
    // lists must be in the same order.
    for (size_t i = 0; i < Exhausts.size(); ++i)
        if (Exhausts[i] && Exhausts[i]->ActiveSelf()) SelectedNos = static_cast<int>(i);
}

bool FF_DragCarController::CheckWin() {
    // The bonuses are added on every call; a race calls this twice (here and when the opponent first
    // runs), so a car races with its upgrades counted twice.
    for (int level : {EngineLvl, GearLvl}) {
        // The two levels add up. Engine level 2 with gear level 1 raises each cap by 2 + 1 = 3,
        // the early rate by 0.2 + 0.2 = 0.4 and the perfect rate by 0.2 + 0.1 = 0.3 per call. The
        // late rate gets no bonus.
        DragUpgradeBonus b = DragUpgradeBonusFor(level);
        for (int& cap : GearSpeed) cap += b.gearSpeed;
        Early_multiplier += b.early;
        Perfect_multiplier += b.perfect;
    }
    // A tie counts for the player.
    isWin = CarPR >= EnemyPR;
    return isWin;
}

int FF_DragCarController::CurrentGearSpeed() const { return dragmotion::GearCap(GearSpeed, currentgear); }

void FF_DragCarController::EnableControls() {
    currentgear = 1;
    // FixedUpdate moves nothing until this is set. The growth rate is not set here; it comes from
    // RMP_Multiplier.
    move = true;
    // The strip is measured from the start line, where the car stands now, not from the roll-in
    // behind it: 0 % on the line, 100 % at the finish.
    DistanceCheck = false;
    if (TireScreech) TireScreech->Play();
    dragmotion::SpinWheels(Wheeles, wheelSpeed, true);
}

void FF_DragCarController::EarlyShift() { Shifted(Early_multiplier); }
void FF_DragCarController::PerfectShift() { Shifted(Perfect_multiplier); }
void FF_DragCarController::LateShift() { Shifted(late_multiplier); }

// The multiplier replaces the old rate instead of adding to it, so with the default rates a late
// shift after a perfect one drops the growth from 8 to 0.5. No upper gear limit is applied here.
void FF_DragCarController::Shifted(float multiplier) {
    StartSequence(GearChange());  // sees the gear before the shift
    currentgear += 1;
    RMP_Multiplier = multiplier;
    if (auto* shiftSound = GetComponent<AudioSource>()) shiftSound->Play();
    StartSequence(GearEffects());
}

// The flag is handed to the acceleration and brake steps of FixedUpdate, so they can tell a shift
// is under way until the wait ends.
Sequence FF_DragCarController::GearChange() {
    dragmotion::BeginGearChange(changingGear, wheelSpeed, Anim, currentgear);
    co_await Wait(dragmotion::kGearChangeSeconds);
    changingGear = false;
}

Sequence FF_DragCarController::GearEffects() {
    ShowNosEffects(true);
    co_await Wait(1.1f);
    ShowNosEffects(false);
}

// Only the handbrake flag is raised here; FixedUpdate does the braking and move stays true until
// it is done. The progress is forced to 100 because MeasureProgress no longer runs under the
// handbrake, and the display would stay at its last measured value.
void FF_DragCarController::StopCar() {
    isHandbrake = true;
    percent = 100;
    fx::SetFill(PosFill, 1.0f);
    SetLabelText(PercentageLabel, "100");
    fx::SetActive(SpeedFx, false);
    fx::PlayClip(Anim.Get(), "CarBrake", 0.35f);
}

void FF_DragCarController::ShowNosEffects(bool on) {
    for (auto& e : NosEffect) fx::SetActive(e, on);
}

void FF_DragCarController::MeasureProgress() {
    if (!FinisObj) return;
    dragmotion::StripProgress p = dragmotion::MeasureStrip(*transform(), *FinisObj, totalDistance, PosFill);
    distance = p.distance;
    // This is the share still to go, so the label shows its complement, cut to a whole number:
    // 37.6 left gives 62.4, shown as 62.
    distancePercentage = p.percentage;
    percent = static_cast<int>(100.0f - distancePercentage);
    SetLabelText(PercentageLabel, std::to_string(percent));
}

void FF_DragCarController::FixedUpdate() {
    float dt = Time::deltaTime;
    // This comes before the move check, so the strip can be measured while the car still stands.
    dragmotion::MeasureStripOnce(*transform(), FinisObj, DistanceCheck, totalDistance);
    if (!move) return;
    float cap = static_cast<float>(CurrentGearSpeed());
    if (!isHandbrake) {
        if (!NosStarted) {
            ShowNosEffects(false);
            NosValue = 1;
        } else if (!Nos_Multiplier.empty()) {
            // A nitro level beyond the authored list burns the last one.
            float& factor =
                Nos_Multiplier[std::clamp<size_t>(NosLevel < 0 ? 0 : NosLevel, 0, Nos_Multiplier.size() - 1)];
            // The factor is a reference into Nos_Multiplier, so the drain stays in the list and a
            // spent entry cannot burn again. From 2 at a NosSpeed of 3.2 it falls to 1 in about
            // 0.31 seconds. Each step uses the value from before its own drain.
            if (factor > 1) {
                if (SelectedNos >= 0 && SelectedNos < static_cast<int>(NosEffect.size()))
                    fx::SetActive(NosEffect[SelectedNos], true);
                NosValue = factor;
                factor -= NosSpeed * dt;
            } else {
                NosStarted = false;
                ShowNosEffects(false);
                NosValue = factor;
            }
        } else {
            // With no authored factors there is nothing to burn, so the request is dropped.
            NosStarted = false;
            NosValue = 1;
        }
        MeasureProgress();
        // Nitro scales the growth rate, not the cap: a rate of 8, a step of 0.02 and a factor of 2
        // give 0.32.
        dragmotion::Accelerate(currentSpeed, cap, RMP_Multiplier * dt * NosValue, changingGear);
        // showFx is a latch, so the effect is switched on once and StopCar can switch it off for
        // good.
        if (currentSpeed > 10 && !showFx) {
            fx::SetActive(SpeedFx, true);
            showFx = true;
        }
        dragmotion::Slide(*transform(), dt, cap, currentSpeed);
    } else if (dragmotion::BrakeStep(*transform(), dt, cap, BrakePower, changingGear, currentSpeed, wheelSpeed, Wheeles,
                                     false)) {
        // From the next step on, FixedUpdate returns before any motion or braking.
        move = false;
    }
}

SL_REGISTER(FF_DragCarController)
void FF_DragCarController::Reflect(ClassInfo<FF_DragCarController>& c) {
    using T = FF_DragCarController;
    c.Name("FF_DragCarController")
        .Field("CarName", &T::CarName)
        .Field("StockPR", &T::StockPR)
        .Field("CarPR", &T::CarPR)
        .Field("isWin", &T::isWin)
        .Field("move", &T::move)
        .Field("isHandbrake", &T::isHandbrake)
        .Field("BrakePower", &T::BrakePower)
        .Field("MaxSpeed", &T::MaxSpeed)
        .Field("currentSpeed", &T::currentSpeed)
        .Field("RMP_Multiplier", &T::RMP_Multiplier)
        .Field("GearSpeed", &T::GearSpeed)
        .Field("currentgear", &T::currentgear)
        .Field("Wheeles", &T::Wheeles)
        .Field("changingGear", &T::changingGear)
        .Field("Anim", &T::Anim)
        .Field("wheelSpeed", &T::wheelSpeed)
        .Field("SpeedFx", &T::SpeedFx)
        .Field("showFx", &T::showFx)
        .Field("Early_multiplier", &T::Early_multiplier)
        .Field("Perfect_multiplier", &T::Perfect_multiplier)
        .Field("late_multiplier", &T::late_multiplier)
        .Field("FinisObj", &T::FinisObj)
        .Field("distance", &T::distance)
        .Field("totalDistance", &T::totalDistance)
        .Field("DistanceCheck", &T::DistanceCheck)
        .Field("distancePercentage", &T::distancePercentage)
        .Field("PercentageLabel", &T::PercentageLabel)
        .Field("percent", &T::percent)
        .Field("PosFill", &T::PosFill)
        .Field("Nos_Multiplier", &T::Nos_Multiplier)
        .Field("NosLevel", &T::NosLevel)
        .Field("NosStarted", &T::NosStarted)
        .Field("NosSpeed", &T::NosSpeed)
        .Field("NosValue", &T::NosValue)
        .Field("Exhausts", &T::Exhausts)
        .Field("NosEffect", &T::NosEffect)
        .Field("SelectedNos", &T::SelectedNos)
        .Field("MeterUp", &T::MeterUp)
        .Field("TireScreech", &T::TireScreech)
        .Field("EngineLvl", &T::EngineLvl)
        .Field("GearLvl", &T::GearLvl)
        .Field("EnemyPR", &T::EnemyPR)
        .Message("CheckWin", &T::CheckWin)
        .Message("EnableControls", &T::EnableControls)
        .Message("EarlyShift", &T::EarlyShift)
        .Message("PerfectShift", &T::PerfectShift)
        .Message("LateShift", &T::LateShift)
        .Message("StopCar", &T::StopCar);
}

}  // namespace sl
