#pragma once

#include "platform/core/engine.h"

namespace sl {

// Plugs the input state into the frame loop: per-frame key and touch state at the start of each frame.
// While the application is paused the game's reads are suspended.
class InputSystem : public EngineSystem {
public:
    void BeginFrame() override;
    void AppPause(bool paused) override;
};

}  // namespace sl
