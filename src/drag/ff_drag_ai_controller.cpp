/*
 * Runs the opponent's car, whose strength is set from the player's car and whose shift grades are
 * drawn at random. Start sets the strength, EnableControls launches the car, and FixedUpdate then
 * moves it down the strip and shifts when its tachometer bar passes 0.72. This forms a loop with
 * EnemyMeterScript, which raises the bar and drops it again when ChangeGear tells it to. StopCar
 * switches the same fixed step over to braking.
 */
#include "drag/ff_drag_ai_controller.h"

#include "drag/drag_motion.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_drag_car_controller.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/sprite.h"

#include <algorithm>

namespace sl {

// The flags are tested in the order easy, medium, boss, and the first one set decides. Over b from
// 0 to 14, easy gives 3 Perfect, 4 Late and 8 Early, while medium gives 4 Early and 11 Perfect.
// With b = 3 an easy opponent is Perfect but a medium one Early.
FF_DragAIController::Grade FF_DragAIController::GradeFor(bool easy, bool medium, bool boss, int b) {
    if (easy) {
        switch (b) {
            case 3:
            case 7:
            case 10:
                return Grade::Perfect;
            case 1:
            case 4:
            case 9:
            case 13:
                return Grade::Late;
            default:
                return Grade::Early;
        }
    }
    if (medium) return (b == 3 || b == 7 || b == 10 || b == 12) ? Grade::Early : Grade::Perfect;
    if (boss) return Grade::Perfect;
    return Grade::None;
}

void FF_DragAIController::Start() {
    if (GameObject* p = FindWithTag("Player")) PlayerCar = p->GetComponent<FF_DragCarController>();
    // Without a player car nothing is copied, and the opponent runs on its own settings.
    if (!PlayerCar) return;
    MeterUp = PlayerCar->MeterUp;
    // Applies the player's upgrade bonuses a second time.
    isWin = PlayerCar->CheckWin();
    const std::vector<int>& theirs = PlayerCar->GearSpeed;
    // If the check favours the player, each gear is one slower than the player's, otherwise one
    // faster: 100 becomes 99 or 101. Gears beyond the shorter of the two lists keep their own
    // value.
    for (size_t i = 0; i < GearSpeed.size() && i < theirs.size(); ++i) GearSpeed[i] = theirs[i] + (isWin ? -1 : 1);
    // Only the stronger opponent takes its multipliers from the player: Early 0.2 and Perfect 0.5
    // higher, Late the same. Otherwise it keeps its own.
    if (!isWin) {
        Early_multiplier = PlayerCar->Early_multiplier + 0.2f;
        Perfect_multiplier = PlayerCar->Perfect_multiplier + 0.5f;
        late_multiplier = PlayerCar->late_multiplier;
    }
}

int FF_DragAIController::CurrentGearSpeed() const { return dragmotion::GearCap(GearSpeed, currentgear); }

// MeterUp has to be adjusted before StarterLaunched, which copies it to the meter: 70 arrives as
// 67 when isWin is set and as 78 when it is not. Call this once per race, as a second call would
// adjust MeterUp again.
void FF_DragAIController::EnableControls() {
    if (isWin)
        MeterUp -= 3;
    else
        MeterUp += 8;
    ChangeGear();  // first gear goes in with a drawn grade, like the player's graded launch
    if (myMeter) myMeter->StarterLaunched();
    move = true;
    DistanceCheck = false;  // the strip is measured from the start line, not from the roll-in
    dragmotion::SpinWheels(Wheeles, wheelSpeed, true);
}

void FF_DragAIController::ChangeGear() {
    // Set at once, because the bar may still be above 0.72 on the next fixed step and would start
    // a second shift. GearChange clears it.
    changeNow = true;
    Grade grade = GradeFor(isEasy, isMedium, isBoss, Random::Range(0, 15));
    // With no grade changeNow stays set, so an opponent without a difficulty never shifts again.
    if (grade != Grade::None) {
        StartSequence(GearChange());
        currentgear += 1;
        // The multiplier of the drawn grade scales the car's acceleration until the next shift
        // draws another.
        RMP_Multiplier = grade == Grade::Early     ? Early_multiplier
                         : grade == Grade::Perfect ? Perfect_multiplier
                                                   : late_multiplier;
    }
    // First gear is left out because EnableControls starts the meter itself through
    // StarterLaunched; doing both would run two gear change sequences at once.
    if (currentgear > 1 && myMeter) {
        myMeter->isAccel = false;
        myMeter->currentGear = currentgear;
        myMeter->ShiftUp = myMeter->shiftDelay - 0.29f;
        myMeter->StartGearChange();
    }
}

Sequence FF_DragAIController::GearChange() {
    dragmotion::BeginGearChange(changingGear, wheelSpeed, Anim, currentgear);
    co_await Wait(dragmotion::kGearChangeSeconds);
    changingGear = false;
    // From here the car may shift again, so the meter must have brought the bar below 0.72 by now,
    // or the next fixed step changes up once more.
    changeNow = false;
}

void FF_DragAIController::StopCar() {
    // FixedUpdate takes the braking branch from now on and no longer measures progress, which is
    // why the bar is filled by hand below.
    isHandbrake = true;
    fx::SetFill(PosFill, 1.0f);  // on the line: the whole strip is covered
    fx::PlayClip(Anim.Get(), "CarBrake", 0.25f);
}

void FF_DragAIController::FixedUpdate() {
    float dt = Time::deltaTime;
    // Stands ahead of the move check, so the strip is measured even before the launch.
    // EnableControls clears DistanceCheck, and the next step measures it again.
    dragmotion::MeasureStripOnce(*transform(), FinisObj, DistanceCheck, totalDistance);
    if (!move) return;
    float cap = static_cast<float>(CurrentGearSpeed());
    if (!isHandbrake) {
        if (FinisObj) {
            dragmotion::StripProgress p = dragmotion::MeasureStrip(*transform(), *FinisObj, totalDistance, PosFill);
            distance = p.distance;
            distancePercentage = p.percentage;
        }
        dragmotion::Accelerate(currentSpeed, cap, RMP_Multiplier * dt, changingGear);
        dragmotion::Slide(*transform(), dt, cap, currentSpeed);
        float rev = GasFill ? GasFill->fillAmount : 0.0f;
        // With five entries in GearSpeed, gear 4 can still change up and gear 5 cannot, so top
        // gear is held. A missing bar reads as 0 and never causes a shift.
        if (rev > 0.72f && !changeNow && currentgear < static_cast<int>(GearSpeed.size())) ChangeGear();
    } else if (dragmotion::BrakeStep(*transform(), dt, cap, BrakePower, changingGear, currentSpeed, wheelSpeed, Wheeles,
                                     true)) {
        // Once BrakeStep returns true the car is no longer driven: later steps leave at the move
        // check above.
        move = false;
    }
}

SL_REGISTER(FF_DragAIController)
void FF_DragAIController::Reflect(ClassInfo<FF_DragAIController>& c) {
    using T = FF_DragAIController;
    c.Name("FF_DragAIController")
        .Field("move", &T::move)
        .Field("isHandbrake", &T::isHandbrake)
        .Field("BrakePower", &T::BrakePower)
        .Field("currentSpeed", &T::currentSpeed)
        .Field("RMP_Multiplier", &T::RMP_Multiplier)
        .Field("GearSpeed", &T::GearSpeed)
        .Field("currentgear", &T::currentgear)
        .Field("Wheeles", &T::Wheeles)
        .Field("changingGear", &T::changingGear)
        .Field("changeNow", &T::changeNow)
        .Field("Anim", &T::Anim)
        .Field("wheelSpeed", &T::wheelSpeed)
        .Field("Early_multiplier", &T::Early_multiplier)
        .Field("Perfect_multiplier", &T::Perfect_multiplier)
        .Field("late_multiplier", &T::late_multiplier)
        .Field("isEasy", &T::isEasy)
        .Field("isMedium", &T::isMedium)
        .Field("isBoss", &T::isBoss)
        .Field("FinisObj", &T::FinisObj)
        .Field("distance", &T::distance)
        .Field("totalDistance", &T::totalDistance)
        .Field("DistanceCheck", &T::DistanceCheck)
        .Field("distancePercentage", &T::distancePercentage)
        .Field("PosFill", &T::PosFill)
        .Field("GasFill", &T::GasFill)
        .Field("isWin", &T::isWin)
        .Field("MeterUp", &T::MeterUp)
        .Field("PlayerCar", &T::PlayerCar)
        .Field("myMeter", &T::myMeter)
        .Message("EnableControls", &T::EnableControls)
        .Message("ChangeGear", &T::ChangeGear)
        .Message("StopCar", &T::StopCar);
}

}  // namespace sl
