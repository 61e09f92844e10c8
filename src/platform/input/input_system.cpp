#include "platform/input/input_system.h"

#include "platform/input/input.h"

namespace sl {
void InputSystem::BeginFrame() { Input::BeginFrame(); }
}  // namespace sl
