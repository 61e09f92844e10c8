#include "fx/effect_textures.h"

#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

constexpr float kTau = 6.2831853f;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How hot the flame is at (u, v) of a frame (u -1..1 across, v 0 at the base to 1 at the top) at
// `phase` (0..1 over the loop, so every wobble is a whole number of turns).
float Heat(float u, float v, float phase) {
    const float a = phase * kTau;
    const float sway = 0.16f * v * v * std::sin(a + 3.0f * v) + 0.05f * v * std::sin(2 * a - 5.0f * v);
    const float width = 0.62f * std::pow(std::max(0.0f, 1.0f - v), 0.65f) *
                        (1.0f + 0.12f * std::sin(3 * a + 7.0f * v) + 0.06f * std::sin(5 * a - 11.0f * v));
    if (width <= 0) return 0;
    const float across = std::fabs(u - sway) / width;
    const float tongue = 0.5f + 0.5f * std::sin(4 * a + 9.0f * v + 3.0f * u);
    return Smooth(1.0f, 0.35f, across) * (1.0f - Smooth(0.55f, 1.0f, v)) * (0.8f + 0.2f * tongue);
}

Color Ramp(float heat) {
    const Color red{0.75f, 0.08f, 0.02f, 1}, orange{1.0f, 0.45f, 0.05f, 1}, yellow{1.0f, 0.85f, 0.35f, 1},
        white{1.0f, 0.98f, 0.85f, 1};
    if (heat < 0.4f) return Color::Lerp(red, orange, heat / 0.4f);
    if (heat < 0.75f) return Color::Lerp(orange, yellow, (heat - 0.4f) / 0.35f);
    return Color::Lerp(yellow, white, (heat - 0.75f) / 0.25f);
}

}  // namespace

std::shared_ptr<Image> FlameSheet(int tilesX, int tilesY, int frameSize) {
    tilesX = std::max(1, tilesX);
    tilesY = std::max(1, tilesY);
    frameSize = std::max(2, frameSize);
    auto sheet = Image::Create(tilesX * frameSize, tilesY * frameSize, 0);
    const int frames = tilesX * tilesY;
    for (int f = 0; f < frames; ++f) {
        const float phase = static_cast<float>(f) / static_cast<float>(frames);
        // The scene renderer puts a picture's first row at v = 0, so the top row of frames (the
        // highest v) is the last band of rows, and each flame's base is its frame's first row.
        const int ox = (f % tilesX) * frameSize, oy = (tilesY - 1 - f / tilesX) * frameSize;
        for (int y = 0; y < frameSize; ++y)
            for (int x = 0; x < frameSize; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(frameSize) * 2 - 1;
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(frameSize);
                const float h = Heat(u, v, phase);
                if (h <= 0.01f) continue;
                const Color c = Ramp(std::min(1.0f, h * (1.15f - 0.5f * v)));
                auto byte = [](float value) {
                    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
                };
                sheet->SetPixel(ox + x, oy + y, byte(c.r), byte(c.g), byte(c.b), byte(std::min(1.0f, h * 1.4f)));
            }
    }
    return sheet;
}

std::shared_ptr<Image> GlowDashes(float lit) {
    constexpr int kRows = 32;
    auto img = Image::Create(2, kRows, 0xFFFFFFFFu);
    for (int y = 0; y < kRows; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(kRows - 1);
        const float glow = t < lit ? 1.0f : 0.18f + 0.1f * std::sin(t * 9.0f);
        const auto level = static_cast<uint8_t>(std::lround(255 * std::clamp(glow, 0.0f, 1.0f)));
        for (int x = 0; x < 2; ++x) img->SetPixel(x, y, level, level, level, 255);
    }
    img->repeat = true;
    return img;
}

}  // namespace sl
