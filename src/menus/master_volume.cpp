/*
 * Volumes read from the profile and volumes set by the slider pass the same range check, so the
 * mixer gets only finite values from 0 to 1 from here.
 */
#include "menus/master_volume.h"

#include "core/profile_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/prefs/profile_store.h"

#include <algorithm>
#include <cmath>

namespace sl {

float StoredMasterVolume() {
    if (!ProfileStore::HasKey(keys::kMasterVolume)) return 1.0f;
    const float v = ProfileStore::GetFloat(keys::kMasterVolume);
    // The finite test comes first because clamp cannot repair NaN: 1.7 reads as 1, -0.2 as 0 and
    // NaN as 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void SetStoredMasterVolume(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    AudioSystem::Instance().SetMasterVolume(v);
    ProfileStore::SetFloat(keys::kMasterVolume, v);
}

void ApplyStoredMasterVolume() { AudioSystem::Instance().SetMasterVolume(StoredMasterVolume()); }

}  // namespace sl
