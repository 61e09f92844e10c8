#include "platform/prefs/prefs_system.h"

#include "platform/prefs/profile_storage.h"

namespace sl {

void PrefsSystem::EndOfFrame() { ProfileStorage::CommitAll(); }

void PrefsSystem::AppPause(bool paused) {
    if (paused) ProfileStorage::CommitAll();
}

void PrefsSystem::AfterAppPause(bool paused) {
    if (paused) ProfileStorage::CommitAll();
}

}  // namespace sl
