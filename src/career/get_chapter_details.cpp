/*
 * Shows the one story page that matches the stored mission progress, and a hint to choose a car if
 * none is stored.
 */
#include "career/get_chapter_details.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {

// Plain division by six holds up to mission 53, which gives page 8. The shorter page 9 shifts what
// follows: 59 / 6 would still give 9, but 59 belongs to page 10, so the later ranges are tested
// first.
int GetChapterDetails::ChapterFor(int m) {
    if (m < 0 || m >= 65) return 11;
    if (m >= 59) return 10;
    if (m >= 54) return 9;
    return m / 6;
}

void GetChapterDetails::OnEnable() {
    CurrentMission = ProfileStore::GetInt(keys::kCurrentMission);
    if (!ProfileStore::HasKey(keys::kSelectedIndex)) {
        fx::SetActive(SelectCarIcon, true);
        if (CarNameLabel) CarNameLabel->text = kSelectCarHint;
    }
    for (const Ref<GameObject>& page : Chapters) fx::SetActive(page, false);
    CurrentChapter = ChapterFor(CurrentMission);
    // If the scene has fewer pages than the chapter number needs, no page is opened.
    if (CurrentChapter < static_cast<int>(Chapters.size())) fx::SetActive(Chapters[CurrentChapter], true);
}

SL_REGISTER(GetChapterDetails)
void GetChapterDetails::Reflect(ClassInfo<GetChapterDetails>& c) {
    using T = GetChapterDetails;
    c.Name("GetChapterDetails")
        .Field("Chapters", &T::Chapters)
        .Field("SelectCarIcon", &T::SelectCarIcon)
        .Field("CarNameLabel", &T::CarNameLabel)
        .Field("CurrentMission", &T::CurrentMission)
        .Field("CurrentChapter", &T::CurrentChapter);
}

}  // namespace sl
