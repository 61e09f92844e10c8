#include "platform/anim/animation_system.h"

#include "platform/anim/animation.h"
#include "platform/core/time.h"

#include <algorithm>

namespace sl {

AnimationSystem& AnimationSystem::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine && !(engine->TearingDown() && !engine->Get<AnimationSystem>()))
        return engine->GetOrAdd<AnimationSystem>();
    // Outside any engine, and for animations outliving their engine's system: runs nothing.
    static AnimationSystem detached;
    return detached;
}

void AnimationSystem::AttachToCurrentEngine() { Instance(); }

void AnimationSystem::Register(Animation* animation) {
    if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end())
        animations_.push_back(animation);
}

void AnimationSystem::Unregister(Animation* animation) { std::erase(animations_, animation); }

void AnimationSystem::AfterUpdate() {
    // By index: an animated field's setter may create or destroy animations.
    for (size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i];
        if (!a->IsActiveAndEnabled() || a->IsDestroying()) continue;
        a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

}  // namespace sl
