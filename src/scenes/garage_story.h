#pragma once

namespace sl {
struct GarageRefs;
}

namespace sl::garagescreens {

// The story menu's chapter pages in the story card's "Chapters" node: a page per chapter with its
// arrows and mission buttons, and the mission details pop-up over the garage. The panel's
// GetChapterDetails (its "TAP TO SELECT CAR" hint on the car tile) and MissionManager go on
// g.storyMain. Runs after the car panels and the press effect exist.
void BuildStoryChapters(GarageRefs& g);

}  // namespace sl::garagescreens
