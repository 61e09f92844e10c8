#include "platform/audio/audio_synth.h"

#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sl::synth {
namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kRate = static_cast<float>(kSampleRate);

int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Small, fixed noise source so that every run makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    uint32_t s_;
};

// Second-order filter (the usual audio-cookbook forms).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float freq, float q) : kind_(kind) { Set(freq, q); }
    void Set(float freq, float q) {
        freq = std::clamp(freq, 10.0f, kRate * 0.45f);
        float w = kTwoPi * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float b0, b1, b2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        switch (kind_) {
            case Kind::LowPass:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = (1 - cw) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = (1 + cw) / 2;
                break;
            case Kind::BandPass:
            default:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }
    float Process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, then exponential decay toward 0 (rate per second).
float Pluck(float t, float attack, float decayRate) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decayRate);
}

// Linear attack, hold, linear release over a note of `length` seconds.
float Gate(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
    return std::min(a, r);
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

// Fades the first half millisecond and the last few so that a one-shot never starts or ends on a step;
// the short fade-in keeps the snap of an attack.
void Edges(std::vector<float>& s, float in = 0.0005f, float out = 0.003f) {
    const int size = static_cast<int>(s.size());
    const int nIn = std::min(Frames(in), size / 2), nOut = std::min(Frames(out), size / 2);
    for (int i = 0; i < nIn; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / nIn;
    for (int i = 0; i < nOut; ++i) s[static_cast<size_t>(size - 1 - i)] *= static_cast<float>(i) / nOut;
}

AudioClipPtr Make(const char* name, std::vector<float> s, float peak, bool loopable = false) {
    Normalize(s, peak);
    if (!loopable) Edges(s);
    return std::make_shared<const AudioClip>(name, kSampleRate, std::move(s), loopable);
}

// One second of an engine: the firing frequency and its harmonics, a half-order rumble, and combustion
// noise pulsed with every firing. Every component fits a whole number of cycles into the clip, and the
// noise is filtered circularly, so the loop has no seam.
struct EngineVoice {
    const char* name;
    float firing;  // Hz at pitch 1
    float harmonics[12];
    float rumble;
    uint32_t seed;
};

AudioClipPtr EngineTone(const EngineVoice& e) {
    const int n = Frames(1.0f);
    const float f0 = e.firing;
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    const float phases[] = {0.0f, 1.3f, 2.1f, 0.4f, 2.9f, 1.7f, 0.8f, 2.4f, 1.1f, 0.2f, 2.6f, 1.9f};
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = e.rumble * std::sin(kTwoPi * f0 * 0.5f * t);
        for (int k = 0; k < 12; ++k) v += e.harmonics[k] * std::sin(kTwoPi * f0 * (k + 1) * t + phases[k]);
        s[static_cast<size_t>(i)] = v;
    }
    Noise noise(e.seed);
    std::vector<float> raw(static_cast<size_t>(n));
    for (float& r : raw) r = noise.Next();
    Biquad lp(Biquad::Kind::LowPass, 900.0f, 0.8f);
    std::vector<float> filtered(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) filtered[static_cast<size_t>(i)] = lp.Process(raw[static_cast<size_t>(i)]);
    float noisePeak = 0;
    for (float f : filtered) noisePeak = std::max(noisePeak, std::fabs(f));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float pulse = std::pow(std::fabs(std::sin(kPi * f0 * t)), 6.0f);
        s[static_cast<size_t>(i)] += 0.9f * (filtered[static_cast<size_t>(i)] / noisePeak) * (0.25f + pulse);
    }
    // A little soft clipping gives the harmonics some bark.
    Normalize(s, 1.0f);
    for (float& v : s) v = std::tanh(1.6f * v);
    // The game plays this up to 2.5 times faster; keep the top end clear so that it does not fold back
    // as hiss. Filtered circularly (a warm-up pass over the loop first) to keep the seam closed.
    Biquad top(Biquad::Kind::LowPass, 5000.0f, 0.7f);
    for (float v : s) top.Process(v);
    for (float& v : s) v = top.Process(v);
    return Make(e.name, std::move(s), 0.8f, true);
}

// The player's car: a four-cylinder at 60 Hz firing.
AudioClipPtr EngineLoop() {
    return EngineTone({AudioClips::kEngineLoop,
                       60.0f,
                       {1.0f, 0.55f, 0.42f, 0.5f, 0.22f, 0.26f, 0.12f, 0.16f, 0.07f, 0.08f, 0.05f, 0.04f},
                       0.35f,
                       0xE9617E});
}

// The opponent's car: lower and rounder, so that two engines at the same revs do not phase into one.
AudioClipPtr EngineLoopRival() {
    return EngineTone({AudioClips::kEngineLoopRival,
                       52.0f,
                       {1.0f, 0.7f, 0.3f, 0.35f, 0.3f, 0.12f, 0.14f, 0.06f, 0.08f, 0.03f, 0.04f, 0.02f},
                       0.5f,
                       0x7A1E5});
}

// The gearbox: a low thump, a metallic click and a short rattle.
AudioClipPtr ShiftClunk() {
    const int n = Frames(0.28f);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0xC1C1);
    Biquad hp(Biquad::Kind::HighPass, 2500.0f, 0.7f);
    Biquad bp(Biquad::Kind::BandPass, 1400.0f, 6.0f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 50.0f + 60.0f * std::exp(-t * 25.0f);
        phase += kTwoPi * f / kRate;
        float thump = std::sin(phase) * Pluck(t, 0.002f, 22.0f);
        float click = hp.Process(noise.Next()) * Pluck(t, 0.0005f, 180.0f);
        float rattle = bp.Process(noise.Next()) * Pluck(t - 0.03f, 0.002f, 40.0f) * 2.0f;
        s[static_cast<size_t>(i)] = thump + 0.6f * click + 0.5f * rattle;
    }
    return Make(AudioClips::kShiftClunk, std::move(s), 0.9f);
}

// Rubber on tarmac: a cluster of wavering tones over band-passed hiss.
AudioClipPtr TyreScreech() {
    const float len = 1.3f;
    const int n = Frames(len);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0x5C4EEC);
    Biquad bp(Biquad::Kind::BandPass, 2600.0f, 3.0f);
    const float base[] = {1850.0f, 2210.0f, 2630.0f, 3120.0f};
    float ph[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            float wobble = 1.0f + 0.018f * std::sin(kTwoPi * (5.3f + 1.7f * k) * t + k) + 0.01f * noise.Next();
            ph[k] += kTwoPi * base[k] * wobble / kRate;
            v += std::sin(ph[k]) / (1.0f + 0.5f * k);
        }
        float env = Gate(t, len, 0.04f, 0.45f) * (0.8f + 0.2f * std::sin(kTwoPi * 7.0f * t));
        s[static_cast<size_t>(i)] = env * (0.6f * v + 2.5f * bp.Process(noise.Next()));
    }
    return Make(AudioClips::kTyreScreech, std::move(s), 0.7f);
}

// Nitro: a rush of air through a low-pass that opens and closes, over a low roar.
AudioClipPtr NitroWhoosh() {
    const float len = 1.6f;
    const int n = Frames(len);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0x4170);
    Biquad lp(Biquad::Kind::LowPass, 300.0f, 1.2f);
    Biquad roar(Biquad::Kind::LowPass, 160.0f, 0.7f);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float sweep = t < 0.35f ? t / 0.35f : std::exp(-(t - 0.35f) * 1.6f);
        if (i % 32 == 0) lp.Set(300.0f + 4200.0f * sweep, 1.2f);
        float env = Gate(t, len, 0.12f, 0.6f);
        s[static_cast<size_t>(i)] = env * (lp.Process(noise.Next()) + 1.5f * roar.Process(noise.Next()));
    }
    return Make(AudioClips::kNitroWhoosh, std::move(s), 0.8f);
}

// Nitro pressed with nothing in the bar: two falling buzzes.
AudioClipPtr NitroEmpty() {
    const int n = Frames(0.32f);
    std::vector<float> s(static_cast<size_t>(n));
    Biquad lp(Biquad::Kind::LowPass, 1800.0f, 0.7f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        bool second = t >= 0.16f;
        float local = second ? t - 0.16f : t;
        float f = (second ? 170.0f : 220.0f) - 40.0f * local / 0.14f;
        phase += f / kRate;
        float square = std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
        s[static_cast<size_t>(i)] = lp.Process(square) * Gate(local, 0.14f, 0.004f, 0.03f);
    }
    return Make(AudioClips::kNitroEmpty, std::move(s), 0.6f);
}

// A clean electronic tone with a touch of its octave.
std::vector<float> Beep(float freq, float len, float release) {
    const int n = Frames(len);
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = std::sin(kTwoPi * freq * t) + 0.25f * std::sin(kTwoPi * 2 * freq * t) +
                  0.08f * std::sin(kTwoPi * 3 * freq * t);
        s[static_cast<size_t>(i)] = v * Gate(t, len, 0.005f, release);
    }
    return s;
}

AudioClipPtr CountdownBeep() { return Make(AudioClips::kCountdownBeep, Beep(880.0f, 0.22f, 0.08f), 0.7f); }
AudioClipPtr CountdownGo() { return Make(AudioClips::kCountdownGo, Beep(1760.0f, 0.9f, 0.35f), 0.7f); }

// A police radio call: a squelch, a few syllables of band-limited buzz shaped by moving formants (a
// voice too far and too distorted to make out), hiss, and a closing squelch.
AudioClipPtr RadioBurst(const char* name, uint32_t seed, float len) {
    const int n = Frames(len);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(seed);
    Biquad f1(Biquad::Kind::BandPass, 600.0f, 4.0f), f2(Biquad::Kind::BandPass, 1500.0f, 5.0f);
    Biquad hp(Biquad::Kind::HighPass, 350.0f, 0.7f), lp(Biquad::Kind::LowPass, 2800.0f, 0.7f);
    const float squelch = 0.09f;
    float phase = 0, pitch = noise.Range(115.0f, 150.0f);
    float syllableEnd = squelch, syllableStart = squelch, gap = 0;
    float form1 = 600, form2 = 1500;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        if (t >= syllableEnd + gap && t < len - squelch - 0.1f) {
            syllableStart = t;
            syllableEnd = t + noise.Range(0.07f, 0.18f);
            gap = noise.Range(0.0f, 0.06f);
            form1 = noise.Range(350.0f, 900.0f);
            form2 = noise.Range(1100.0f, 2400.0f);
            f1.Set(form1, 4.0f);
            f2.Set(form2, 5.0f);
            pitch = std::clamp(pitch + noise.Range(-20.0f, 20.0f), 100.0f, 180.0f);
        }
        float voice = 0;
        if (t >= syllableStart && t < syllableEnd) {
            phase += pitch / kRate;
            float saw = 2.0f * std::fmod(phase, 1.0f) - 1.0f;
            float env = std::sin(kPi * (t - syllableStart) / (syllableEnd - syllableStart));
            voice = (f1.Process(saw) + 0.7f * f2.Process(saw)) * env * 3.0f;
        } else {
            f1.Process(0);
            f2.Process(0);
        }
        bool inSquelch = t < squelch || t > len - squelch;
        float hiss = noise.Next() * (inSquelch ? 0.9f : 0.08f);
        float v = lp.Process(hp.Process(voice + hiss));
        s[static_cast<size_t>(i)] = std::tanh(2.5f * v);
    }
    return Make(name, std::move(s), 0.6f);
}

AudioClipPtr Radio1() { return RadioBurst(AudioClips::kRadioChatter1, 0xA11, 1.4f); }
AudioClipPtr Radio2() { return RadioBurst(AudioClips::kRadioChatter2, 0xA22, 1.8f); }
AudioClipPtr Radio3() { return RadioBurst(AudioClips::kRadioChatter3, 0xA33, 1.2f); }
AudioClipPtr RadioRoadBlock() { return RadioBurst(AudioClips::kRadioRoadBlock, 0xB10C, 2.2f); }
AudioClipPtr RadioLowRoadBlock() { return RadioBurst(AudioClips::kRadioLowRoadBlock, 0xB10D, 1.9f); }
AudioClipPtr RadioSecond() { return RadioBurst(AudioClips::kRadioSecondCall, 0x5EC, 1.6f); }

// A bright, slightly brassy note: odd and even harmonics with a little vibrato.
float Brass(float freq, float t, float vibrato) {
    // Phase of a tone whose frequency swings by ±vibrato at 5.5 Hz.
    constexpr float kRateHz = 5.5f;
    const float cycles = freq * (t + vibrato * (1.0f - std::cos(kTwoPi * kRateHz * t)) / (kTwoPi * kRateHz));
    float v = 0;
    for (int k = 1; k <= 6; ++k) v += std::sin(kTwoPi * cycles * k) / (k * 1.2f);
    return v;
}

struct Note {
    float freq, start, length;
};

std::vector<float> Phrase(const std::vector<Note>& notes, float len, float vibrato) {
    const int n = Frames(len);
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    for (const Note& note : notes) {
        int first = Frames(note.start), count = Frames(note.length);
        for (int i = 0; i < count && first + i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            s[static_cast<size_t>(first + i)] +=
                Brass(note.freq, t, vibrato) * Gate(t, note.length, 0.015f, std::min(0.25f, note.length * 0.5f));
        }
    }
    return s;
}

// Winning: a rising major arpeggio landing on a held chord.
AudioClipPtr WinSting() {
    std::vector<Note> notes = {{523.25f, 0.0f, 0.16f}, {659.25f, 0.14f, 0.16f}, {783.99f, 0.28f, 0.16f},
                               {1046.5f, 0.42f, 1.1f}, {659.25f, 0.42f, 1.1f},  {783.99f, 0.42f, 1.1f}};
    return Make(AudioClips::kWinSting, Phrase(notes, 1.6f, 0.004f), 0.75f);
}

// Losing: three falling steps and a long, wobbling last note.
AudioClipPtr LoseSting() {
    std::vector<Note> notes = {
        {392.0f, 0.0f, 0.3f}, {369.99f, 0.32f, 0.3f}, {349.23f, 0.64f, 0.3f}, {329.63f, 0.96f, 0.85f}};
    return Make(AudioClips::kLoseSting, Phrase(notes, 1.85f, 0.012f), 0.75f);
}

// A short, soft tick for buttons.
AudioClipPtr ButtonClick() {
    const int n = Frames(0.05f);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0xC11C);
    Biquad bp(Biquad::Kind::BandPass, 3000.0f, 2.0f);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        s[static_cast<size_t>(i)] = std::sin(kTwoPi * 1900.0f * t) * Pluck(t, 0.0008f, 90.0f) +
                                    0.6f * bp.Process(noise.Next()) * Pluck(t, 0.0003f, 400.0f);
    }
    return Make(AudioClips::kButtonClick, std::move(s), 0.6f);
}

}  // namespace

std::span<const Recipe> Recipes() {
    static constexpr Recipe recipes[] = {
        {AudioClips::kEngineLoop, &EngineLoop},
        {AudioClips::kEngineLoopRival, &EngineLoopRival},
        {AudioClips::kShiftClunk, &ShiftClunk},
        {AudioClips::kTyreScreech, &TyreScreech},
        {AudioClips::kNitroWhoosh, &NitroWhoosh},
        {AudioClips::kNitroEmpty, &NitroEmpty},
        {AudioClips::kCountdownBeep, &CountdownBeep},
        {AudioClips::kCountdownGo, &CountdownGo},
        {AudioClips::kRadioChatter1, &Radio1},
        {AudioClips::kRadioChatter2, &Radio2},
        {AudioClips::kRadioChatter3, &Radio3},
        {AudioClips::kRadioRoadBlock, &RadioRoadBlock},
        {AudioClips::kRadioLowRoadBlock, &RadioLowRoadBlock},
        {AudioClips::kRadioSecondCall, &RadioSecond},
        {AudioClips::kWinSting, &WinSting},
        {AudioClips::kLoseSting, &LoseSting},
        {AudioClips::kButtonClick, &ButtonClick},
    };
    return recipes;
}

}  // namespace sl::synth
