#pragma once

#include "platform/core/engine.h"

#include <vector>

namespace sl {

class Animation;

// Advances every active Animation once a frame, after Update and the due sequences and before
// LateUpdate, so that LateUpdate (cameras following an animated object) sees this frame's pose.
// One per engine, in its registry; Instance() makes it in the current engine when it has none (an
// Animation does so when it first wakes), so scenes and tests need no set-up.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Instance();
    // Makes sure the current engine runs the animation system.
    static void AttachToCurrentEngine();

    void AfterUpdate() override;

    void Register(Animation* animation);
    void Unregister(Animation* animation);

private:
    std::vector<Animation*> animations_;
};

}  // namespace sl
