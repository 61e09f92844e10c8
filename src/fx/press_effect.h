#pragma once

#include "platform/core/object.h"

namespace sl {
class GameObject;
}

namespace sl::fx {

// Most garage buttons flash their press-effect object first and act a sixth of its clip
// "ButtonEffect" later: shows the object and returns that wait in seconds (0 without one).
float ShowPressEffect(const Ref<GameObject>& effect);

}  // namespace sl::fx
