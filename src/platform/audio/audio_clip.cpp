#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_synth.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sl {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), sampleRate_(sampleRate), data_(std::move(samples)), loopable_(loopable) {}

float AudioClip::Peak() const {
    float m = 0;
    for (float v : data_) m = std::max(m, std::fabs(v));
    return m;
}

float AudioClip::Rms() const {
    if (data_.empty()) return 0;
    double sum = 0;
    for (float v : data_) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

const synth::Recipe* FindRecipe(const std::string& name) {
    for (const auto& r : synth::Recipes())
        if (name == r.name) return &r;
    return nullptr;
}
}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second;
    if (const synth::Recipe* r = FindRecipe(name)) {
        AudioClipPtr clip = r->make();
        lib[name] = clip;
        return clip;
    }
    Log::Warning("no audio clip \"" + name + "\"");
    return nullptr;
}

bool AudioClips::Has(const std::string& name) { return Library().count(name) > 0 || FindRecipe(name) != nullptr; }

void AudioClips::Add(AudioClipPtr clip) {
    if (clip) Library()[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (const auto& r : synth::Recipes()) out.emplace_back(r.name);
    for (const auto& [name, clip] : Library())
        if (!FindRecipe(name)) out.push_back(name);
    return out;
}

void AudioClips::SynthesizeAll() {
    for (const auto& r : synth::Recipes()) Get(r.name);
}

}  // namespace sl
