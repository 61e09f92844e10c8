#pragma once

namespace sl {

// Season points for a won race: the drawn base (400..799) scaled by the tier reached in season 1.
int SeasonPointsForTier(int tier, int base);

// After a won race while a season runs (activated, not completed): draws the base and stores the
// race's points in "CurrentPoints" for the season screen to count.
void StoreRaceSeasonPoints();

}  // namespace sl
