#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
// Per-sample easing toward a new pitch or gain: about 5 ms to close 63% of the gap at 44.1 kHz.
constexpr float kEase = 0.0045f;
// A one-pole DC blocker (about 10 Hz at 44.1 kHz): a sound slowed toward pitch 0 drifts instead of
// oscillating, and without it the speaker would take that drift as a thump.
constexpr float kDcPole = 0.9986f;
// Gain below which a fading voice counts as silent (-60 dB).
constexpr float kSilent = 1e-3f;
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSqrt2 = 1.41421356f;
}  // namespace

VoiceMixer::VoiceMixer(int voices) : voices_(static_cast<size_t>(std::max(voices, 1))) {}

void VoiceMixer::Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds) {
    if (!Valid(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.active = false;
    v.clip = clip;
    v.data = clip && !clip->data().empty() ? clip->data().data() : nullptr;
    v.length = clip ? clip->samples() : 0;
    v.rate = clip ? std::max(clip->frequency(), 1) : 44100;
    v.step = clip && outputRate_ > 0 ? static_cast<double>(clip->frequency()) / outputRate_ : 1.0;
    const double from = std::max(0.0, static_cast<double>(fromSeconds)) * v.rate;
    v.position = v.length > 0 ? std::fmod(from, static_cast<double>(v.length)) : 0.0;
    v.pitchNow = std::max(params.pitch, 0.0f);
    // A loop does not start at silence as a one-shot does: fade it in (and a paused start waits silent).
    v.gainNow = (clip && clip->loopable()) || params.paused || fromSeconds > 0 ? 0.0f : std::max(params.gain, 0.0f);
    v.releasing = false;
    v.pitch = v.pitchNow;
    v.gain = std::max(params.gain, 0.0f);
    v.pan = std::clamp(params.pan, -1.0f, 1.0f);
    v.panNow = v.pan;
    v.loop = params.loop;
    v.paused = params.paused;
    v.finished = v.data == nullptr;
    v.positionSeconds = static_cast<float>(v.position / v.rate);
    v.dcIn = v.dcOut = 0.0f;
    v.active = v.data != nullptr;
}

void VoiceMixer::Update(int voice, const VoiceParams& params) {
    if (!Valid(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.pitch = std::max(params.pitch, 0.0f);
    v.gain = std::max(params.gain, 0.0f);
    v.pan = std::clamp(params.pan, -1.0f, 1.0f);
    v.loop = params.loop;
    v.paused = params.paused;
}

void VoiceMixer::Release(int voice) {
    if (Valid(voice)) voices_[static_cast<size_t>(voice)].releasing = true;
}

void VoiceMixer::Stop(int voice) {
    if (!Valid(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.active = false;
    v.finished = true;
    v.data = nullptr;
    v.clip.reset();
}

bool VoiceMixer::IsPlaying(int voice) const {
    if (!Valid(voice)) return false;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.active && !v.finished;
}

float VoiceMixer::Position(int voice) const {
    return Valid(voice) ? voices_[static_cast<size_t>(voice)].positionSeconds.load() : 0.0f;
}

bool VoiceMixer::Render(int voice, float* out, int frames, int channels) {
    if (!Valid(voice)) return false;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (!v.active || v.finished) return false;
    const bool releasing = v.releasing;
    const bool paused = v.paused && !releasing;
    // Pausing and stopping fade out over a few milliseconds instead of cutting the wave mid-swing.
    if (paused && v.gainNow < kSilent) return true;
    const float* data = v.data;
    const int len = v.length;
    const float pitchTarget = v.pitch;
    const bool fadingOut = paused || releasing;
    const float gainTarget = fadingOut ? 0.0f : v.gain.load();
    const bool loop = v.loop;
    double pos = v.position;
    float pitch = v.pitchNow, gain = v.gainNow;
    // Pan moves linearly across the buffer from where it was to where it is asked to be.
    const bool stereo = channels == 2;
    const float panFrom = v.panNow, panTo = v.pan;
    auto sideGains = [](float pan, float& l, float& r) {
        // Constant power: both sides at full level in the middle, one side 3 dB up at the edge.
        const float angle = (pan + 1.0f) * kQuarterPi;
        l = std::cos(angle) * kSqrt2;
        r = std::sin(angle) * kSqrt2;
    };
    float l0 = 1, r0 = 1, l1 = 1, r1 = 1;
    if (stereo) {
        sideGains(panFrom, l0, r0);
        sideGains(panTo, l1, r1);
    }
    const float panStep = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    float dcIn = v.dcIn, dcOut = v.dcOut;
    bool more = true;
    for (int f = 0; f < frames; ++f) {
        pitch += (pitchTarget - pitch) * kEase;
        gain += (gainTarget - gain) * kEase;
        if (fadingOut && gain < kSilent) {
            gain = 0.0f;
            if (releasing) more = false;
            break;
        }
        if (pos >= len) {
            if (!loop) {
                more = false;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(len));
        }
        // Linear interpolation between neighbouring samples; the sample after the last is the first
        // when looping, silence otherwise.
        const int i0 = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i0);
        const float a = data[i0];
        const float b = i0 + 1 < len ? data[i0 + 1] : (loop ? data[0] : 0.0f);
        const float x = a + (b - a) * frac;
        dcOut = x - dcIn + kDcPole * dcOut;
        dcIn = x;
        const float s = dcOut * gain;
        if (stereo) {
            const float u = static_cast<float>(f) * panStep;
            out[f * 2] += s * (l0 + (l1 - l0) * u);
            out[f * 2 + 1] += s * (r0 + (r1 - r0) * u);
        } else {
            for (int c = 0; c < channels; ++c) out[f * channels + c] += s;
        }
        pos += v.step * pitch;
    }
    v.position = pos;
    v.pitchNow = pitch;
    v.gainNow = gain;
    v.panNow = panTo;
    v.dcIn = dcIn;
    v.dcOut = dcOut;
    v.positionSeconds = static_cast<float>(std::min(pos, static_cast<double>(len)) / v.rate);
    if (!more) v.finished = true;
    return more;
}

void VoiceMixer::RenderAll(float* out, int frames, int channels) {
    for (int i = 0; i < VoiceCount(); ++i) Render(i, out, frames, channels);
}

}  // namespace sl
