/*
 * Runs a panel's entry and exit as timed sequences: enabling it waits and plays the clip, and
 * Dismiss later switches the object off. Both ReverseAnim and an entry with SelfOff set end in
 * Dismiss.
 */
#include "fx/anim_speed.h"

#include "fx/clip_control.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace sl {

void AnimSpeed::OnEnable() { StartSequence("Entry", AnimateNow()); }

Sequence AnimSpeed::AnimateNow() {
    co_await Wait(myDelay);
    fx::PlayClip(gameObject(), Anim, Speed);
    if (SelfOff) StartSequence("Dismiss", Dismiss());
}

void AnimSpeed::ReverseAnim() {
    fx::PlayClipBackwards(gameObject(), Anim, 4.0f * Speed);
    // The back button takes no touches during the exit; Dismiss gives them back.
    if (StopBackButton) fx::SetTouchEnabled(BackButton_.Get(), false);
    StartSequence("Dismiss", Dismiss());
}

Sequence AnimSpeed::Dismiss() {
    // A 2 second clip with RevSpeed 4 waits 0.49 seconds, just short of the clip's end at that
    // speed.
    co_await Wait(fx::ClipLength(gameObject(), Anim) / RevSpeed - 0.01f);
    // Must come before the object is switched off, while this sequence is still running on it.
    if (StopBackButton) fx::SetTouchEnabled(BackButton_.Get(), true);
    gameObject()->SetActive(false);
}

SL_REGISTER(AnimSpeed)
void AnimSpeed::Reflect(ClassInfo<AnimSpeed>& c) {
    using T = AnimSpeed;
    c.Name("AnimSpeed")
        .Field("Anim", &T::Anim)
        .Field("Speed", &T::Speed)
        .Field("myDelay", &T::myDelay)
        .Field("SelfOff", &T::SelfOff)
        .Field("RevSpeed", &T::RevSpeed)
        .Field("StopBackButton", &T::StopBackButton)
        .Field("BackButton_", &T::BackButton_)
        .Message("AnimateNow", &T::AnimateNow)
        .Message("ReverseAnim", &T::ReverseAnim);
}

}  // namespace sl
