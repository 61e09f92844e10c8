#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class Label;

// The story panel: opens the chapter page that holds the next mission to win, and asks the player to
// pick a car while none is chosen.
class GetChapterDetails : public Component {
    SL_COMPONENT(GetChapterDetails)
public:
    static constexpr const char* kSelectCarHint = "TAP TO SELECT CAR";

    std::vector<Ref<GameObject>> Chapters;  // the twelve chapter pages, 0 to 11
    Ref<GameObject> SelectCarIcon;
    Ref<Label> CarNameLabel;

    // Run time.
    int CurrentMission = 0;
    int CurrentChapter = 0;

    void OnEnable() override;

    // The page that holds a value of "CurrentMission": six missions a page, five on page 9, and the
    // last page for the finale and for anything out of range.
    static int ChapterFor(int currentMission);
};

}  // namespace sl
