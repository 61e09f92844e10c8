#pragma once

#include <vector>

#include "platform/core/object.h"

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

// The straight-line distance from the car to the finish.
float DistanceToFinish(const Transform& car, const Transform& finish);

struct StripProgress {
    float distance = 0;    // straight line to the finish
    float percentage = 0;  // that distance as a percentage of `total`
};
// How far the car is from the finish, and the progress bar filled with the share covered.
StripProgress MeasureStrip(const Transform& car, const Transform& finish, float total, const Ref<Sprite>& bar);

}  // namespace dragmotion
}  // namespace sl
