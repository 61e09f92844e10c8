#pragma once

namespace sl {

// The master volume of the settings slider, 0..1, stored in "MasterVolume" (1 when none is stored).
float StoredMasterVolume();
// Sets the mixer's master volume and stores it.
void SetStoredMasterVolume(float volume);
// Applies the stored volume to the mixer; the splash calls it at launch.
void ApplyStoredMasterVolume();

}  // namespace sl
