#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

// A page arrow of the story menu: turns to the next or the previous chapter page.
class NextChapter : public Component {
    SL_COMPONENT(NextChapter)
public:
    Ref<GameObject> MyChapter;
    Ref<GameObject> nextChapter;
    Ref<GameObject> PreviousChapter;
    Ref<GameObject> ButtonEffect;
    bool isPre = false;  // this arrow goes back

    // Bound to the button.
    void OnClick();

private:
    Sequence Turn();
};

}  // namespace sl
