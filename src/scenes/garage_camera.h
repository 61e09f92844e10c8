#pragma once

#include "platform/core/math.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;

namespace garagecam {

// The point the orbit camera turns about: the middle of the car on the turntable.
inline constexpr Vector3 kTarget{0, 0.72f, 0};
inline constexpr float kGarageFov = 50;

// The new-car reveal's shots, in order.
const std::vector<std::string>& RevealShots();

// The main camera at the garage's overview, with every clip of the garage's camera moves and the
// orbit control, turning about `target`.
GameObject* BuildGarageCamera(GameObject* target);

}  // namespace garagecam
}  // namespace sl
