/*
 * Forwards the engine's frame start and pause to the static input state.
 */
#include "platform/input/input_system.h"

#include "platform/input/input.h"

namespace sl {
void InputSystem::BeginFrame() { Input::BeginFrame(); }
void InputSystem::AppPause(bool paused) { Input::SetSuspended(paused); }
}  // namespace sl
