#pragma once

#include "platform/core/reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

// A sound in memory: mono samples in -1..1 at a sample rate. Clips are immutable and shared.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false);

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return sampleRate_ > 0 ? static_cast<float>(data_.size()) / sampleRate_ : 0.0f; }
    // Made to repeat without a click (the engine tone); any clip can still be looped.
    bool loopable() const { return loopable_; }
    const std::vector<float>& data() const { return data_; }

    // Largest absolute sample and root mean square over the whole clip.
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> data_;
    bool loopable_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, synthesized once when first asked for. Game code takes them by name:
// `source->clip = AudioClips::Get(AudioClips::kEngineLoop);`.
class AudioClips {
public:
    static constexpr const char* kEngineLoop = "EngineLoop";            // looping engine tone; pitch follows revs
    static constexpr const char* kEngineLoopRival = "EngineLoopRival";  // the opponent's engine
    static constexpr const char* kShiftClunk = "ShiftClunk";
    static constexpr const char* kTyreScreech = "TyreScreech";
    static constexpr const char* kNitroWhoosh = "NitroWhoosh";
    static constexpr const char* kNitroEmpty = "NitroEmpty";        // nitro pressed with an empty bar
    static constexpr const char* kCountdownBeep = "CountdownBeep";  // 3, 2, 1
    static constexpr const char* kCountdownGo = "CountdownGo";      // the long "go"
    static constexpr const char* kRadioChatter1 = "RadioChatter1";  // police radio bursts
    static constexpr const char* kRadioChatter2 = "RadioChatter2";
    static constexpr const char* kRadioChatter3 = "RadioChatter3";
    static constexpr const char* kRadioRoadBlock = "RadioRoadBlock";
    static constexpr const char* kRadioLowRoadBlock = "RadioLowRoadBlock";
    static constexpr const char* kRadioSecondCall = "RadioSecondCall";
    static constexpr const char* kWinSting = "WinSting";
    static constexpr const char* kLoseSting = "LoseSting";
    static constexpr const char* kButtonClick = "ButtonClick";

    // Null (and a warning) for a name that is neither synthesized nor added.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    // Adds or replaces a clip under its own name.
    static void Add(AudioClipPtr clip);
    static std::vector<std::string> Names();
    // Synthesizes every built-in clip now.
    static void SynthesizeAll();
    // Synthesizes the built-in clips on a background thread, so that the first race does not stall
    // and the first frame does not wait for them; a clip used before its turn is made on first use.
    static void SynthesizeInBackground();
};

// Reflected as the clip's name; a name is looked up in AudioClips.
template <>
struct ValueConv<AudioClipPtr> {
    static Value To(const AudioClipPtr& c) { return c ? Value(c->name()) : Value(); }
    static bool From(const Value& v, AudioClipPtr& out) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (v.kind() != Value::Kind::String) return false;
        out = AudioClips::Get(v.AsString());
        return out != nullptr;
    }
};

}  // namespace sl
