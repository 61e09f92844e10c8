#pragma once

#include "platform/audio/voice_mixer.h"

#include <memory>
#include <vector>

namespace sl {

// Where the voices are heard. Game code never sees it; AudioSource and AudioListener talk to the
// AudioSystem, which drives one back end.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual int VoiceCount() const = 0;
    // `fromSeconds` into the clip: a sound carried over from another back end.
    virtual void Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds = 0.0f) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual float Position(int voice) const = 0;
    // The application went to the background (or came back): silence the device, keep every voice.
    virtual void SetDevicePaused(bool paused) = 0;
    // Once a frame with the real time that passed (the null back end plays its voices on it).
    virtual void Advance(float /*realSeconds*/) {}
};

// Plays the voices on the frame loop's real time into a buffer nobody hears, so that headless runs and
// tests see sounds start, end and loop exactly as a player would. The mixed output can be kept for
// inspection.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = 44100, int voices = 32, int channels = 1);

    const char* Name() const override { return "null"; }
    int VoiceCount() const override { return mixer_.VoiceCount(); }
    void Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds = 0.0f) override {
        mixer_.Start(voice, clip, params, fromSeconds);
    }
    void Update(int voice, const VoiceParams& params) override { mixer_.Update(voice, params); }
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    float Position(int voice) const override { return mixer_.Position(voice); }
    void SetDevicePaused(bool paused) override { devicePaused_ = paused; }
    void Advance(float realSeconds) override;

    // Keeps what is mixed from now on (interleaved, Channels() per frame) in Captured(); off by default.
    void SetCapture(bool on);
    const std::vector<float>& Captured() const { return captured_; }
    int SampleRate() const { return mixer_.OutputRate(); }
    int Channels() const { return channels_; }

private:
    VoiceMixer mixer_;
    int channels_;
    double pendingFrames_ = 0.0;
    bool devicePaused_ = false;
    bool capture_ = false;
    std::vector<float> scratch_;
    std::vector<float> captured_;
};

}  // namespace sl
