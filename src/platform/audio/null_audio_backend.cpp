/*
 * Mixes voices with no sound device behind them: the elapsed time given to Advance is turned into
 * frames and rendered into a scratch buffer, which is copied out only while capture is on.
 */
#include "platform/audio/audio_backend.h"

#include <algorithm>

namespace sl {

NullAudioBackend::NullAudioBackend(int sampleRate, int voices, int channels)
    : mixer_(voices), channels_(std::clamp(channels, 1, 2)) {
    mixer_.SetOutputRate(sampleRate);
}

// As on a device: a sound that plays fades out rather than stopping mid-wave.
void NullAudioBackend::Stop(int voice) {
    if (mixer_.IsPlaying(voice))
        mixer_.Release(voice);
    else
        mixer_.Stop(voice);
}

void NullAudioBackend::SetCapture(bool on) {
    capture_ = on;
    captured_.clear();
}

void NullAudioBackend::Advance(float realSeconds) {
    if (devicePaused_ || realSeconds <= 0.0f) return;
    // Fractions of a frame carry over to later calls: at 44100 Hz, 0.0167 s is 736.47 frames, so
    // 736 are mixed and 0.47 waits.
    pendingFrames_ += static_cast<double>(realSeconds) * mixer_.OutputRate();
    const int frames = static_cast<int>(pendingFrames_);
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    scratch_.assign(static_cast<size_t>(frames * channels_), 0.0f);
    mixer_.RenderAll(scratch_.data(), frames, channels_);
    if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

}  // namespace sl
