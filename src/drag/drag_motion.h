#pragma once

#include "platform/core/object.h"

#include <vector>

namespace sl {

class GameObject;
class Sprite;
class Transform;

// The motion both drag cars share: the player's car and the opponent slide the same way, spin their
// wheels the same way and measure the strip the same way.
namespace dragmotion {

// The cap of `gear` (counted from 1) in a list of gear caps: also the factor of the forward motion.
// 0 before first gear; a gear past the list keeps the top cap.
int GearCap(const std::vector<int>& caps, int gear);
// Moves the car along its own forward axis for one step: dt × cap × speed ÷ 10.
void Slide(Transform& car, float dt, float cap, float speed);
// Sets every wheel's "WheelRotate" clip to `speed`, starting it when `play` is set.
void SpinWheels(const std::vector<Ref<GameObject>>& wheels, float speed, bool play);
void StopWheels(const std::vector<Ref<GameObject>>& wheels);

// One step of braking after the finish: the speed falls by `brakePower` a second (not while a gear
// change runs), the car slides on, the wheels slow down. Returns true once the car has stopped (below
// 0.2). `stopWheelsWhenSpunDown` also stops the wheel clips as soon as their speed is nearly 0.
bool BrakeStep(Transform& car, float dt, float cap, float brakePower, bool changingGear, float& speed,
               float& wheelSpeed, const std::vector<Ref<GameObject>>& wheels, bool stopWheelsWhenSpunDown);

// Speed grows by `step` while it is below the gear's cap and no gear change runs; it only stops
// growing at the cap, it is never pulled down to it.
void Accelerate(float& speed, float cap, float step, bool changingGear);

// How long a gear change holds the speed.
constexpr float kGearChangeSeconds = 0.8f;
// The start of a gear change: the speed is held, the wheels spin faster and, from the 2-3 shift on
// (`gearBefore` above 1), the body rocks with "CarShift". The launch and the 1-2 shift keep it still.
void BeginGearChange(bool& changingGear, float& wheelSpeed, const Ref<GameObject>& body, int gearBefore);

// The straight-line distance from the car to the finish.
float DistanceToFinish(const Transform& car, const Transform& finish);
// On a car's first step: the length of the strip from where it stands, taken once (0 with no finish).
void MeasureStripOnce(const Transform& car, const Ref<Transform>& finish, bool& measured, float& total);

struct StripProgress {
    float distance = 0;    // straight line to the finish
    float percentage = 0;  // that distance as a percentage of `total`
};
// How far the car is from the finish, and the progress bar filled with the share covered.
StripProgress MeasureStrip(const Transform& car, const Transform& finish, float total, const Ref<Sprite>& bar);

}  // namespace dragmotion
}  // namespace sl
