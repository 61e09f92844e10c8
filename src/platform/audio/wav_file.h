#pragma once

#include "platform/audio/audio_clip.h"

#include <string>

namespace sl {

// Writes a clip as a 16-bit mono PCM WAV file (to listen to the synthesized sounds outside the game).
// False with the reason in `error` when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace sl
