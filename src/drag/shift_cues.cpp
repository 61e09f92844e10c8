/*
 * Keeps the two shift-cue choices in the profile store and picks the band palette from one of
 * them. Seen() and Difference() together tell how far apart two colours stay for a given vision:
 * pass both through Seen(), then compare the results. Both decode to linear RGB first, since their
 * matrices do not hold for gamma-encoded values.
 */
#include "drag/shift_cues.h"

#include "core/profile_keys.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/style.h"

#include <cmath>

namespace sl::shiftcues {
namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
    // The vision matrices can leave the 0 to 1 range: pure red under protanopia gives a blue of
    // about -0.0039, which becomes 0 here.
    c = std::fmax(0.0f, std::fmin(1.0f, c));
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct Lab {
    float l, a, b;
};

// Scaled so that white comes out at l = 100 with a and b near 0, and black at l = 0.
Lab ToLab(Color c) {
    float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // Near black a straight line replaces the cube root, whose slope grows without bound at 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Any stored value other than 1 counts as off.
bool Chosen(std::string_view key) { return ProfileStore::GetInt(key) == 1; }

}  // namespace

const Palette& UsualPalette() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const Palette p = {ui::style::kGold, ui::style::kSuccess, ui::style::kDanger};
    return p;
}

const Palette& ColourBlindPalette() {
    static const Palette p = {Color{0.94f, 0.89f, 0.26f, 1}, Color{0.0f, 0.45f, 0.70f, 1},
                              Color{0.84f, 0.37f, 0.0f, 1}};
    return p;
}

const Palette& ChosenPalette() { return ColourBlindChosen() ? ColourBlindPalette() : UsualPalette(); }

bool ColourBlindChosen() { return Chosen(keys::kColourBlindBands); }
void ChooseColourBlind(bool on) { ProfileStore::SetInt(keys::kColourBlindBands, on ? 1 : 0); }
bool PerfectSoundChosen() { return Chosen(keys::kPerfectBandSound); }
void ChoosePerfectSound(bool on) { ProfileStore::SetInt(keys::kPerfectBandSound, on ? 1 : 0); }

const char* Icon(shiftbands::Grade grade) {
    using shiftbands::Grade;
    switch (grade) {
        case Grade::Early:
            return "\u25c0";  // ◀
        case Grade::Perfect:
            return "\u2714";  // ✔
        case Grade::Late:
            return "\u25b6";  // ▶
        default:
            return "";
    }
}

// The full-severity matrices of Machado, Oliveira and Fernandes (2009), on linear RGB.
Color Seen(Color c, Vision vision) {
    static const float kProtan[3][3] = {
        {0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
    static const float kDeutan[3][3] = {
        {0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};
    if (vision == Vision::Usual) return c;
    const float(&m)[3][3] = vision == Vision::Protanopia ? kProtan : kDeutan;
    float in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2]), c.a};
}

// The straight-line distance in Lab space, symmetric and 0 for equal colours; black against white
// gives about 100, and alpha plays no part.
float Difference(Color a, Color b) {
    Lab x = ToLab(a), y = ToLab(b);
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

}  // namespace sl::shiftcues
