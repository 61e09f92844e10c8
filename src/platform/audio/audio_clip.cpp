/*
 * Keeps the game's sounds in one library shared by the whole process and makes each built-in one
 * from its recipe when it is needed. A lookup tries the stored clips first, then the recipes; a
 * background thread can walk the same recipes ahead of demand. Both routes store through Make, so
 * callers racing for a name end up sharing one clip.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_synth.h"
#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

namespace sl {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), sampleRate_(sampleRate), data_(std::move(samples)), loopable_(loopable) {}

float AudioClip::Peak() const {
    float m = 0;
    for (float v : data_) m = std::max(m, std::fabs(v));
    return m;
}

float AudioClip::Rms() const {
    // An empty clip has no mean, and the division below would be by zero.
    if (data_.empty()) return 0;
    double sum = 0;
    for (float v : data_) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

namespace {
// The clips by name. The start-up's background synthesis fills it while the game plays, so every
// use takes the lock; a clip asked for before the background reached it is made on the spot.
struct Library {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::thread worker;
    std::atomic<bool> stop{false};
    ~Library() {
        // The worker checks the flag between recipes, so the join waits for at most the one in
        // progress. Destroying a thread that is still joinable would end the program.
        stop = true;
        if (worker.joinable()) worker.join();
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

const synth::Recipe* FindRecipe(const std::string& name) {
    for (const auto& r : synth::Recipes())
        if (name == r.name) return &r;
    return nullptr;
}

// The clip made from its recipe, unless another thread stored one meanwhile.
AudioClipPtr Make(Library& lib, const synth::Recipe& r) {
    // Synthesis runs outside the lock so that other lookups need not wait for it. Two threads may
    // make the same clip; try_emplace keeps the first and both return that one, and a clip stored
    // by Add is likewise not overwritten.
    AudioClipPtr made = r.make();
    std::lock_guard lock(lib.mutex);
    auto [it, inserted] = lib.clips.try_emplace(r.name, made);
    return it->second;
}
}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
    Library& lib = Lib();
    {
        // The inner scope frees the mutex before Make, which locks it again; holding it across
        // that call would lock it twice on one thread.
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    }
    if (const synth::Recipe* r = FindRecipe(name)) return Make(lib, *r);
    Log::Warning("no audio clip \"" + name + "\"");
    return nullptr;
}

bool AudioClips::Has(const std::string& name) {
    if (FindRecipe(name)) return true;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.clips.count(name) > 0;
}

void AudioClips::Add(AudioClipPtr clip) {
    if (!clip) return;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (const auto& r : synth::Recipes()) out.emplace_back(r.name);
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // A stored clip that has a recipe is already in the list.
    for (const auto& [name, clip] : lib.clips)
        if (!FindRecipe(name)) out.push_back(name);
    return out;
}

void AudioClips::SynthesizeAll() {
    for (const auto& r : synth::Recipes()) Get(r.name);
}

void AudioClips::SynthesizeInBackground() {
    Library& lib = Lib();
    // A thread stays joinable after its work ends until it is joined, so later calls do nothing
    // even once every clip is made.
    if (lib.worker.joinable()) return;
    lib.worker = std::thread([&lib] {
        for (const auto& r : synth::Recipes()) {
            if (lib.stop) return;
            {
                std::lock_guard lock(lib.mutex);
                if (lib.clips.count(r.name)) continue;
            }
            Make(lib, r);
        }
    });
}

}  // namespace sl
