/*
 * Computes textures pixel by pixel from colours, sizes and seeds. The flat generators each create
 * an Image, fill it in nested loops and return it, while SkyCube fills six and joins them into one
 * Texture. Colours are worked out as floats and become bytes through Put and Byte, except in
 * SoftShadow, which writes black with a varying alpha itself. Variation comes from Hash, which
 * keeps no state, so the same arguments give the same pixels whatever order the generators run in.
 */
#include "platform/render/procedural_texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sl::texgen {
namespace {

// A repeatable hash of a pixel position, 0..1; textures are art, not game draws.
float Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // The mixing relies on unsigned overflow wrapping; in signed integers it would be undefined.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the result spans 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Rounds to nearest, so 0.5 gives 128. The clamp lets callers brighten a colour past 1 without the
// byte wrapping round.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Put(Image& img, int x, int y, Color c) { img.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)); }

}  // namespace

std::shared_ptr<Image> Grid(int size, int cells, Color bg, Color line, float lineWidth) {
    auto img = Image::Create(size, size);
    img->repeat = true;
    cells = std::max(cells, 1);
    float cell = static_cast<float>(size) / static_cast<float>(cells);
    float half = lineWidth * cell * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = std::fmod(static_cast<float>(x) + 0.5f, cell),
                  fy = std::fmod(static_cast<float>(y) + 0.5f, cell);
            // Distance to the nearest cell edge. Lines straddle the edges, so the halves at
            // opposite borders meet when the image repeats.
            float d = std::min({fx, cell - fx, fy, cell - fy});
            // With 16-pixel cells and lineWidth 0.125, half is 1: the pixel beside an edge (d 0.5)
            // gets 0.83, the next (1.5) 0.17 and the third none.
            float t = std::clamp((half + 0.75f - d) / 1.5f, 0.0f, 1.0f);  // anti-aliased edge
            Put(*img, x, y, Color::Lerp(bg, line, t));
        }
    return img;
}

std::shared_ptr<Image> Asphalt(int size, Color base, uint32_t seed) {
    auto img = Image::Create(size, size);
    img->repeat = true;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
            // One value per 8x8 block gives broad patches; the shifted seed keeps them unrelated
            // to the fine grain.
            float coarse = Hash(static_cast<uint32_t>(x / 8), static_cast<uint32_t>(y / 8), seed + 7);
            // Runs from 0.85 to 1.13 before flecks, which lift about 1.5% of pixels further.
            float k = 0.85f + 0.2f * n + 0.08f * coarse;
            if (n > 0.985f) k += 0.35f;  // flecks of stone
            Put(*img, x, y, Color(base.r * k, base.g * k, base.b * k, 1));
        }
    return img;
}

std::shared_ptr<Image> Facade(int width, int height, int floors, int windowsPerFloor, Color wall, Color window,
                              Color lit, float litShare, uint32_t seed) {
    auto img = Image::Create(width, height);
    img->repeat = true;
    floors = std::max(floors, 1);
    windowsPerFloor = std::max(windowsPerFloor, 1);
    float fh = static_cast<float>(height) / static_cast<float>(floors);
    float ww = static_cast<float>(width) / static_cast<float>(windowsPerFloor);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int floor = static_cast<int>(static_cast<float>(y) / fh);
            int col = static_cast<int>(static_cast<float>(x) / ww);
            float fy = std::fmod(static_cast<float>(y), fh) / fh, fx = std::fmod(static_cast<float>(x), ww) / ww;
            bool inWindow = fx > 0.18f && fx < 0.82f && fy > 0.25f && fy < 0.8f;
            Color c = wall;
            if (inWindow) {
                // Hashed by window, not by pixel, so a whole window is lit or dark together. A
                // litShare of 0 lights none.
                bool on = Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(floor), seed) < litShare;
                c = on ? lit : window;
            }
            float grain = 0.94f + 0.06f * Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 3);
            Put(*img, x, y, Color(c.r * grain, c.g * grain, c.b * grain, 1));
        }
    return img;
}

std::shared_ptr<Image> LightStrip(int width, int height, Color dark, Color light, int lights, uint32_t seed) {
    auto img = Image::Create(width, height);
    img->repeat = true;
    lights = std::max(lights, 1);
    for (int x = 0; x < width; ++x) {
        float u = static_cast<float>(x) / static_cast<float>(width) * static_cast<float>(lights);
        int idx = static_cast<int>(u);
        float f = u - static_cast<float>(idx);
        float strength = 0.4f + 0.6f * Hash(static_cast<uint32_t>(idx), 0, seed);
        // Falls to about 0.0001 at either side of a light's cell, so the change of strength
        // between neighbours leaves no visible step.
        float glow = std::exp(-std::pow((f - 0.5f) * 6.0f, 2.0f)) * strength;
        for (int y = 0; y < height; ++y) {
            float v = static_cast<float>(y) / static_cast<float>(std::max(height - 1, 1));
            // Brightest slightly past the middle row, at v = 0.55, and nearly dark at the first
            // and last rows.
            float band = std::exp(-std::pow((v - 0.55f) * 4.0f, 2.0f));
            Put(*img, x, y, Color::Lerp(dark, light, glow * band));
        }
    }
    return img;
}

std::shared_ptr<Image> SoftShadow(int size) {
    auto img = Image::Create(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A rounded rectangle's distance field, dark inside and fading to nothing at the edge.
            float u = std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1);
            float v = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1);
            // Reaches 1 at the middle of each side and about 1.19 in the corners, which therefore
            // stay clear.
            float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
            float a = std::clamp((1.0f - d) / 0.45f, 0.0f, 1.0f);
            // Smoothstep flattens both ends of the fade: full alpha up to d = 0.55, about half at
            // 0.775, none from 1.
            img->SetPixel(x, y, 0, 0, 0, static_cast<uint8_t>(255 * a * a * (3 - 2 * a)));
        }
    return img;
}

std::shared_ptr<Texture> SkyCube(int size, Color top, Color horizon, Color ground) {
    std::array<std::shared_ptr<Image>, 6> faces;
    for (int f = 0; f < 6; ++f) {
        faces[static_cast<size_t>(f)] = Image::Create(size, size);
        Image& img = *faces[static_cast<size_t>(f)];
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
                float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
                // Direction through this texel; cube faces look along +x, -x, +y, -y, +z, -z with
                // rows running down.
                Vector3 d;
                switch (f) {
                    case 0:
                        d = {1, -v, -u};
                        break;
                    case 1:
                        d = {-1, -v, u};
                        break;
                    case 2:
                        d = {u, 1, v};
                        break;
                    case 3:
                        d = {u, -1, -v};
                        break;
                    case 4:
                        d = {u, -v, 1};
                        break;
                    default:
                        d = {-u, -v, -1};
                        break;
                }
                // At unit length d.y depends on direction alone, so the gradient carries on across
                // face borders; unnormalised, the whole +y face would be one flat colour.
                d = d.Normalized();
                // The square root leaves the horizon colour quickly (d.y 0.25 is already halfway
                // to top), and the ground colour is complete at d.y = -0.2.
                Color c = d.y >= 0 ? Color::Lerp(horizon, top, std::sqrt(d.y))
                                   : Color::Lerp(horizon, ground, std::min(1.0f, -d.y * 5));
                Put(img, x, y, c);
            }
    }
    return Texture::CubeFromFaces(faces);
}

}  // namespace sl::texgen
