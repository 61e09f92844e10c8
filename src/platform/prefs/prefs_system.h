#pragma once

#include "platform/core/engine.h"

namespace sl {

// Puts the profile on disk from the frame loop: the writes of each frame are committed at its end, and
// at once when the application is paused (a phone may never resume it), including whatever the
// components wrote in their own pause handlers.
class PrefsSystem final : public EngineSystem {
public:
    void EndOfFrame() override;
    void AppPause(bool paused) override;
    void AfterAppPause(bool paused) override;
};

}  // namespace sl
