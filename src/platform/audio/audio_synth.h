#pragma once

#include "platform/audio/audio_clip.h"

#include <span>

namespace sl::synth {

constexpr int kSampleRate = 44100;

// The built-in clips: name and how to make it. Every one is made by code here, deterministically (its
// own noise generator, never the game's Random). The list is a constant table that is never destroyed, so
// the start-up's background synthesis may still walk it while the game quits.
struct Recipe {
    const char* name;
    AudioClipPtr (*make)();
};
std::span<const Recipe> Recipes();

}  // namespace sl::synth
