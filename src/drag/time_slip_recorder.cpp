/*
 * Builds a time slip by watching both cars from the green to the line. Green resets the slip and
 * fixes each lane's start and direction; each fixed step then adds a point of time and distance to
 * the lane's path, from which splits, line times and margins are worked out. A car's handbrake
 * marks its crossing. The slip is handed to onSlip when the player crosses, and again when a rival
 * still on its way then does, so recording goes on until both are in.
 */
#include "drag/time_slip_recorder.h"

#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/finish_line.h"
#include "drag/meter_script.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// The first active car in the list with the wanted component; inactive ones are passed over.
template <class T>
T* ActiveOf(const std::vector<Ref<GameObject>>& cars) {
    for (const auto& c : cars)
        if (c && c->ActiveSelf())
            if (auto* t = c->GetComponent<T>()) return t;
    return nullptr;
}

// A meter value of 0.65 is 6500 rpm.
int Rpm(float meterValue) { return static_cast<int>(std::lround(meterValue * 10000.0f)); }

}  // namespace

FF_DragCarController* TimeSlipRecorder::ActivePlayer() const { return ActiveOf<FF_DragCarController>(PlayerCars); }
FF_DragAIController* TimeSlipRecorder::ActiveEnemy() const { return ActiveOf<FF_DragAIController>(EnemyCars); }

// Projects onto the lane's direction, so sideways drift adds nothing: 20 m ahead and 1 m aside
// still counts as 20.
float TimeSlipRecorder::Along(const Lane& lane, const Vector3& p) { return Vector3::Dot(p - lane.start, lane.forward); }

void TimeSlipRecorder::Green() {
    // A repeated green must not wipe a run that is under way or complete.
    if (Recording || Complete) return;
    slip_ = TimeSlip{};
    slip_.strip = Strip;
    clock_ = 0;
    nextSample_ = 0;
    Recording = true;
    auto take = [](Lane& lane, Transform& t) {
        lane = Lane{};
        lane.start = t.position();
        lane.forward = t.forward();
        // The path starts with a point at time 0, distance 0, because CoveredAt and ReachesAt have
        // nothing to work from on an empty one.
        lane.path.emplace_back(0.0f, 0.0f);
    };
    if (FF_DragCarController* car = ActivePlayer()) {
        CarName = car->CarName;
        slip_.car = car->CarName;
        take(me_, *car->transform());
        if (!car->Nos_Multiplier.empty()) {
            // A level below 0 takes the first multiplier and one past the end takes the last: with
            // three entries, level 5 uses index 2.
            size_t i = std::clamp<size_t>(car->NosLevel < 0 ? 0 : car->NosLevel, 0, car->Nos_Multiplier.size() - 1);
            slip_.nitroFactor = car->Nos_Multiplier[i];
        }
        slip_.nitroBurn = car->NosSpeed;
        // Measured along the player's own lane; without a Finish the default quarter mile stands.
        if (Finish) slip_.stripLength = Along(me_, Finish->position());
    }
    if (FF_DragAIController* rival = ActiveEnemy()) take(rival_, *rival->transform());
}

void TimeSlipRecorder::NoteGrade(bool launch, shiftbands::Grade grade, float meterValue) {
    if (!Recording || grade == shiftbands::Grade::None) return;
    FF_DragCarController* car = ActivePlayer();
    if (!car) return;
    TimeSlip::Grade g;
    g.toGear = car->currentgear;  // the car has taken the grade and its gear already
    // An upshift that has just put the car in gear 3 is recorded as 2 to 3, a launch as 0 to 1.
    g.fromGear = launch ? 0 : g.toGear - 1;
    g.grade = grade;
    g.rpm = Rpm(meterValue);
    g.at = clock_;
    g.rate = car->RMP_Multiplier;
    g.perfectRate = car->Perfect_multiplier;
    g.speedIn = me_.speed;
    // Starts equal to speedIn, so a grade with no step after it shows no climb. StepPlayer moves
    // it on for as long as this is the latest grade.
    g.speedOut = me_.speed;
    slip_.grades.push_back(g);
}

// The splits this step passed: the car moved at one speed through the whole step, so a split is
// crossed at the share of the step it took to reach it.
void TimeSlipRecorder::Cross(float from, float to, float stepStart, float dt, float speed) {
    // Going from 18.0 m to 18.6 m in a 0.02 s step, the car reaches 18.288 m after 0.48 of it,
    // 0.0096 s in. The reaction comes off because splits count from the first movement.
    auto at = [&](float d) { return stepStart + dt * (d - from) / (to - from) - slip_.reaction; };
    // A split exactly at the step's end belongs to this step and not to the next. A passed split
    // also means that to is greater than from, so the division in at() is never by zero.
    auto passed = [&](float d) { return from < d && to >= d; };
    if (passed(TimeSlip::kSixtyFoot)) slip_.sixtyFoot = at(TimeSlip::kSixtyFoot);
    if (passed(TimeSlip::kThreeThirty)) slip_.threeThirty = at(TimeSlip::kThreeThirty);
    // Half of this strip's real length, not the fixed eighth mile, so shorter strips get a halfway
    // split too.
    float eighth = slip_.stripLength * 0.5f;
    if (passed(eighth)) {
        slip_.eighth = at(eighth);
        slip_.eighthSpeed = speed;
    }
}

float TimeSlipRecorder::Lane::CoveredAt(float t) const {
    if (path.empty()) return 0;
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].first >= t) {
            auto [t0, d0] = path[i - 1];
            auto [t1, d1] = path[i];
            return t1 > t0 ? d0 + (d1 - d0) * (t - t0) / (t1 - t0) : d1;
        }
    return path.back().second + speed * (t - path.back().first);
}

// When the lane reaches this length, carrying on at its last speed if it is still short: 400 m at
// 9.80 s and 60 m/s reaches 402.336 m at about 9.84 s. A lane that is short and not moving forward
// gives -1.
float TimeSlipRecorder::Lane::ReachesAt(float length) const {
    if (path.empty()) return -1;
    auto [t, d] = path.back();
    if (d >= length) return t;
    return speed > 0 ? t + (length - d) / speed : -1;
}

void TimeSlipRecorder::Advance(Lane& lane, const Transform& car, float stepEnd, float dt) {
    float covered = Along(lane, car.position());
    // The speed needs the previous distance, so it is worked out before the new point is added.
    lane.speed = dt > 0 ? (covered - lane.Covered()) / dt : 0;
    lane.path.emplace_back(stepEnd, covered);
}

void TimeSlipRecorder::FixedUpdate() {
    if (!Recording) return;
    float dt = Time::deltaTime;
    float stepStart = clock_;
    // From here clock_ is the end of the step and stepStart its beginning; the step methods use
    // both.
    clock_ += dt;
    if (FF_DragCarController* car = ActivePlayer()) StepPlayer(*car, stepStart, dt);
    if (FF_DragAIController* rival = ActiveEnemy()) StepRival(*rival, stepStart, dt);
}

// A car that brakes has crossed its line in the last step's physics; its time and speed at the line
// come from the last step it ran free.
void TimeSlipRecorder::StepPlayer(FF_DragCarController& car, float stepStart, float dt) {
    if (me_.done) return;
    if (car.isHandbrake) {
        PlayerAtLine(car);
        return;
    }
    float before = me_.Covered();
    Advance(me_, *car.transform(), clock_, dt);
    float covered = me_.Covered();
    if (!me_.moving && covered > before) {
        me_.moving = true;
        // The reaction is the start of the first step in which the car gained ground. It must be
        // set before Cross, which subtracts it.
        slip_.reaction = stepStart;
    }
    if (me_.moving) Cross(before, covered, stepStart, dt, me_.speed);
    if (!slip_.grades.empty()) {
        // Only steps in which currentSpeed rose count as climbing, so time spent at the gear's cap
        // or held by a gear change is left out.
        if (car.currentSpeed > lastSpeed_) slip_.grades.back().climbTime += dt;
        slip_.grades.back().speedOut = me_.speed;
    }
    lastSpeed_ = car.currentSpeed;
    if (car.NosStarted && !nitroSeen_) {
        nitroSeen_ = true;
        // At least 1, since a nitroGear of 0 means the nitro was not used.
        slip_.nitroGear = std::max(1, car.currentgear);
        slip_.nitroAt = stepStart;
    }
    Sample(me_.speed);
}

void TimeSlipRecorder::Sample(float speed) {
    // The small allowance keeps a point from slipping a whole step when the summed steps fall just
    // short of its due time.
    if (clock_ + 1e-4f < nextSample_) return;
    float v = Meter && Meter->GasFill ? Meter->GasFill->fillAmount : shiftbands::kPlayerRest;
    slip_.trace.push_back({clock_, Rpm(v), speed});
    // Counted from the due time, not from the clock, so lateness does not build up over the run.
    nextSample_ += TimeSlip::kTraceStep;
}

void TimeSlipRecorder::PlayerAtLine(FF_DragCarController&) {
    me_.done = true;
    me_.atLine = me_.ReachesAt(slip_.stripLength);
    Complete = true;
    slip_.finished = true;
    slip_.quarter = slip_.reaction >= 0 && me_.atLine >= 0 ? me_.atLine - slip_.reaction : -1;
    slip_.trapSpeed = me_.speed;
    slip_.won = Line ? Line->win : false;
    // Margin passes the slip on to onSlip, so the fields above must be filled in first.
    Margin();
    if (rival_.done || !ActiveEnemy()) Recording = false;
}

void TimeSlipRecorder::StepRival(FF_DragAIController& car, float, float dt) {
    if (rival_.done) return;
    if (car.isHandbrake) {
        rival_.done = true;
        rival_.atLine = rival_.ReachesAt(slip_.stripLength);
        // A rival that crosses first only leaves its time here for PlayerAtLine to use. One that
        // crosses second replaces the estimated margin with its own line time and ends the
        // recording.
        if (Complete) {
            Margin();
            Recording = false;
        }
        return;
    }
    Advance(rival_, *car.transform(), clock_, dt);
}

// The margin at the line, once the player has crossed: the rival's time there (or, while it is still
// on its way, when it would cross at the speed it has) against the player's, and how far the car
// behind still had to go when the first one crossed.
void TimeSlipRecorder::Margin() {
    if (me_.atLine < 0) return;
    float rivalLine = rival_.done ? rival_.atLine : rival_.ReachesAt(slip_.stripLength);
    // A rival with no line time, such as one standing still, leaves both margins at 0, but the
    // slip is still reported.
    if (rivalLine < 0) {
        slip_.marginTime = 0;
        slip_.marginDistance = 0;
    } else {
        slip_.marginTime = rivalLine - me_.atLine;
        // With the rival at 10.30 s and the player at 10.10 s the margin is 0.20 s and the rival
        // is behind. If it had covered 390 m at 10.10 s, it had about 12.3 m to go.
        const Lane& behind = slip_.marginTime >= 0 ? rival_ : me_;
        float first = std::min(rivalLine, me_.atLine);
        slip_.marginDistance = std::max(0.0f, slip_.stripLength - behind.CoveredAt(first));
    }
    if (onSlip) onSlip(slip_);
}

SL_REGISTER(TimeSlipRecorder)
void TimeSlipRecorder::Reflect(ClassInfo<TimeSlipRecorder>& c) {
    using T = TimeSlipRecorder;
    c.Name("TimeSlipRecorder")
        .Field("CarName", &T::CarName)
        .Field("Strip", &T::Strip)
        .Field("PlayerCars", &T::PlayerCars)
        .Field("EnemyCars", &T::EnemyCars)
        .Field("Meter", &T::Meter)
        .Field("Finish", &T::Finish)
        .Field("Line", &T::Line)
        .Field("Recording", &T::Recording)
        .Field("Complete", &T::Complete)
        .Message("Green", &T::Green);
}

}  // namespace sl
