#pragma once

#include "platform/audio/audio_clip.h"

#include <atomic>
#include <vector>

namespace sl {

// What the game asks of one playing sound; the mixer eases toward pitch and gain changes over a few
// milliseconds so that a pitch set every frame slides instead of stepping.
struct VoiceParams {
    float pitch = 1.0f;  // playback rate; 2 is an octave up
    float gain = 1.0f;   // source volume × master volume × distance, 0 when muted
    float pan = 0.0f;    // -1 left .. 1 right, on a stereo output
    bool loop = false;
    bool paused = false;
};

// Plays clips on a fixed set of voices by resampling them at their pitch into an output buffer. Shared
// by the back ends: the SDL_mixer back end calls Render from the audio thread, the null back end from
// the frame loop. Start/Stop must not overlap Render of the same voice (the back ends see to that);
// pitch, gain and pause changes may arrive at any time.
class VoiceMixer {
public:
    explicit VoiceMixer(int voices = 32);

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    void SetOutputRate(int sampleRate) { outputRate_ = sampleRate; }
    int OutputRate() const { return outputRate_; }

    // From `fromSeconds` into the clip (a sound carried over from another back end), faded in then.
    void Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds = 0.0f);
    void Update(int voice, const VoiceParams& params);
    // Fades the voice out over a few milliseconds; it then reads as finished.
    void Release(int voice);
    // Ends the voice at once.
    void Stop(int voice);
    // Playing: started, not stopped, (unless looping) not yet past the clip's end, and not faded out
    // after a release. Paused counts.
    bool IsPlaying(int voice) const;
    float Position(int voice) const;  // seconds into the clip

    // Adds `frames` frames of this voice to `out` (interleaved, `channels` per frame: on two channels
    // panned at constant power, otherwise the same sound on every channel). Returns false once the voice has nothing
    // more to play.
    bool Render(int voice, float* out, int frames, int channels);
    // Adds every voice.
    void RenderAll(float* out, int frames, int channels);

private:
    struct Voice {
        AudioClipPtr clip;  // held by the frame loop side
        const float* data = nullptr;
        int length = 0;
        int rate = 44100;
        double step = 1.0;      // clip samples per output sample at pitch 1
        double position = 0.0;  // in clip samples
        float pitchNow = 1.0f, gainNow = 1.0f;
        float dcIn = 0.0f, dcOut = 0.0f;  // DC blocker state
        std::atomic<float> pitch{1.0f};
        std::atomic<float> gain{1.0f};
        std::atomic<float> pan{0.0f};
        float panNow = 0.0f;
        std::atomic<bool> loop{false};
        std::atomic<bool> paused{false};
        std::atomic<bool> active{false};
        std::atomic<bool> finished{false};
        std::atomic<bool> releasing{false};
        std::atomic<float> positionSeconds{0.0f};
    };
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(voices_.size()); }

    std::vector<Voice> voices_;
    int outputRate_ = 44100;
};

}  // namespace sl
