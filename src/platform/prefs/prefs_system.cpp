#include "platform/prefs/prefs_system.h"

#include "platform/core/status_notice.h"
#include "platform/prefs/profile_storage.h"

namespace sl {

// Pause and quit wait for the disk; a frame only hands its writes over.
void PrefsSystem::EndOfFrame() {
    ProfileStorage::CommitInBackground();
    // The player hears of a save the disk refuses while it lasts, not only the log.
    if (ProfileStorage::SavingFailing())
        StatusNotices::Set("saving", "saving failed — free some disk space");
    else
        StatusNotices::Clear("saving");
}

void PrefsSystem::AppPause(bool paused) {
    if (paused) ProfileStorage::CommitForPause();
}

void PrefsSystem::AfterAppPause(bool paused) {
    if (paused) ProfileStorage::CommitAll();
}

}  // namespace sl
