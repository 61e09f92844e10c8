/*
 * Turns a chapter page once the arrow's press effect has finished, swapping the active page object
 * in a sequence.
 */
#include "career/next_chapter.h"

#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "platform/core/reflection.h"

namespace sl {

void NextChapter::OnClick() { StartSequence("Turn", Turn()); }

Sequence NextChapter::Turn() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // The new page comes on before MyChapter goes off, so the swap itself has no step with both
    // pages hidden.
    fx::SetActive(isPre ? PreviousChapter : nextChapter, true);
    fx::SetActive(MyChapter, false);
}

SL_REGISTER(NextChapter)
void NextChapter::Reflect(ClassInfo<NextChapter>& c) {
    using T = NextChapter;
    c.Name("NextChapter")
        .Field("MyChapter", &T::MyChapter)
        .Field("nextChapter", &T::nextChapter)
        .Field("PreviousChapter", &T::PreviousChapter)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("isPre", &T::isPre)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
