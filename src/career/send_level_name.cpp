/*
 * Starts the chosen race from a mission panel: it stores the scene name in the shared
 * LoadLevelRecord and opens the loading scene.
 */
#include "career/send_level_name.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

void SendLevelName::OnClick() {
    if (isCarSeries) {
        const std::string lease = keys::CarKey(CarName, keys::kLease);
        const int left = ProfileStore::GetInt(lease);
        // The lease stops at 0 and never goes negative; with none left the race still loads.
        if (left > 0) ProfileStore::SetInt(lease, left - 1);
    }
    LoadLevelRecord::LevelName = LevelName;
    LoadScene("Loading");
}

SL_REGISTER(SendLevelName)
void SendLevelName::Reflect(ClassInfo<SendLevelName>& c) {
    using T = SendLevelName;
    c.Name("SendLevelName")
        .Field("LevelName", &T::LevelName)
        .Field("isCarSeries", &T::isCarSeries)
        .Field("CarName", &T::CarName)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
