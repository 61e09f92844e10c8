/*
 * Turns a random base into points by tier, and stores them only while the season is activated and
 * not completed.
 */
#include "core/season_points.h"

#include "core/profile_keys.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"

namespace sl {

int SeasonPointsForTier(int tier, int base) {
    if (tier < 0) return 0;
    if (tier <= 3) return base;
    // With a base of 500, tier 3 gives 500, tier 4 gives 1500.
    if (tier <= 5) return 3 * base;
    if (tier <= 8) return 5 * base;
    return 8 * base;
}

void StoreRaceSeasonPoints() {
    if (ProfileStore::GetString(keys::kSeasonActivated) != keys::kYes ||
        ProfileStore::GetString(keys::kSeasonCompleted) == keys::kYes)
        return;
    const int tier = ProfileStore::GetInt(keys::SeasonTierKey(1));
    ProfileStore::SetInt(keys::kCurrentPoints, SeasonPointsForTier(tier, Random::Range(400, 800)));
}

}  // namespace sl
