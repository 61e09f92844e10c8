#pragma once

#include "platform/app/application.h"

namespace sl {

// Starts the game with the parsed options: back ends, the start scene, then the main loop or a script.
// Returns the process exit code.
int RunGame(AppOptions options);

}  // namespace sl
