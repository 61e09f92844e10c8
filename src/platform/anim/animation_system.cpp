#include "platform/anim/animation_system.h"

#include "platform/anim/animation.h"
#include "platform/core/time.h"

#include <algorithm>

namespace sl {

AnimationSystem& AnimationSystem::Instance() {
    static AnimationSystem system;
    return system;
}

void AnimationSystem::AttachToCurrentEngine() {
    if (Engine* e = Engine::CurrentOrNull()) e->AddSystem(&Instance());
}

void AnimationSystem::Register(Animation* animation) {
    for (const Entry& e : animations_)
        if (e.animation == animation) return;
    animations_.push_back({animation, Engine::CurrentOrNull()});
}

void AnimationSystem::Unregister(Animation* animation) {
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(),
                                     [animation](const Entry& e) { return e.animation == animation; }),
                      animations_.end());
}

void AnimationSystem::AfterUpdate() {
    Engine* current = Engine::CurrentOrNull();
    // By index: an animated field's setter may create or destroy animations.
    for (size_t i = 0; i < animations_.size(); ++i) {
        Entry e = animations_[i];
        if (e.engine != current || !e.animation->IsActiveAndEnabled() || e.animation->IsDestroying()) continue;
        e.animation->Advance(e.animation->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

}  // namespace sl
