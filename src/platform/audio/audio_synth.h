#pragma once

#include "platform/audio/audio_clip.h"

#include <string>
#include <vector>

namespace sl::synth {

constexpr int kSampleRate = 44100;

// The built-in clips: name and how to make it. Every one is made by code here, deterministically (its
// own noise generator, never the game's Random).
struct Recipe {
    const char* name;
    AudioClipPtr (*make)();
};
const std::vector<Recipe>& Recipes();

}  // namespace sl::synth
