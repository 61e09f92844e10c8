/*
 * Plays an entry clip after a delay on every enable and later switches an object off. ReverseAnim
 * plays the clip backwards and starts Dismiss; AnimateNow starts Dismiss by itself when SelfOff is
 * set and StartSelfOff is not. Dismiss waits, then turns off Parent or, without one, its own
 * object.
 */
#include "fx/new_anim_speed.h"

#include "fx/clip_control.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace sl {

void NewAnimSpeed::OnEnable() { StartSequence("Entry", AnimateNow()); }

Sequence NewAnimSpeed::AnimateNow() {
    co_await Wait(myDelay);
    fx::PlayClip(gameObject(), Anim, Speed);
    if (SelfOff && !StartSelfOff) StartSequence("Dismiss", Dismiss());
}

void NewAnimSpeed::ReverseAnim() {
    fx::PlayClipBackwards(gameObject(), Anim, Speed);
    if (StopBackButton) fx::SetButtonEnabled(BackButton_.Get(), false);
    StartSequence("Dismiss", Dismiss());
}

Sequence NewAnimSpeed::Dismiss() {
    // The wait comes from RevSpeed, which must not be zero: a 2 s clip at RevSpeed 4 gives 2 / 4 -
    // 0.01 = 0.49 s.
    co_await Wait(fx::ClipLength(gameObject(), Anim) / RevSpeed - 0.01f);
    if (StopBackButton) fx::SetButtonEnabled(BackButton_.Get(), true);
    if (HasParentOff && Parent)
        Parent->SetActive(false);
    else
        gameObject()->SetActive(false);
}

SL_REGISTER(NewAnimSpeed)
void NewAnimSpeed::Reflect(ClassInfo<NewAnimSpeed>& c) {
    using T = NewAnimSpeed;
    c.Name("NewAnimSpeed")
        .Field("Anim", &T::Anim)
        .Field("Speed", &T::Speed)
        .Field("myDelay", &T::myDelay)
        .Field("SelfOff", &T::SelfOff)
        .Field("RevSpeed", &T::RevSpeed)
        .Field("StopBackButton", &T::StopBackButton)
        .Field("BackButton_", &T::BackButton_)
        .Field("HasParentOff", &T::HasParentOff)
        .Field("Parent", &T::Parent)
        .Field("StartSelfOff", &T::StartSelfOff)
        .Message("AnimateNow", &T::AnimateNow)
        .Message("ReverseAnim", &T::ReverseAnim);
}

}  // namespace sl
