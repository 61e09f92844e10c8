/*
 * Paints the icon in layers on a transparent square: the tile, the shift lights, then a rendered
 * car. The tile and lights are computed from signed distances, which Coverage turns into soft
 * edges, while the car is rendered as a separate image and copied over. All three layers reach the
 * icon through Blend, which does no bounds check, so its callers keep x and y inside the image.
 * Tile and lights are sized as fractions of the side, so they scale with it.
 */
#include "app/game_icon.h"

#include "platform/render/car_body.h"
#include "platform/render/mesh_thumbnail.h"
#include "platform/render/procedural_mesh.h"
#include "platform/ui/style.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sl {
namespace {

// Colours set for the icon alone; the car's paint, its tail lights and the shift lights come from
// the interface style and change with it.
constexpr Color kTileTop{0.16f, 0.18f, 0.24f, 1};
constexpr Color kTileBottom{0.03f, 0.035f, 0.05f, 1};
constexpr Color kGlass{0.1f, 0.13f, 0.18f, 1};
constexpr Color kTrim{0.08f, 0.08f, 0.09f, 1};
constexpr Color kTyre{0.07f, 0.07f, 0.075f, 1};

// Covers a pixel with `c` at `cover` (0..1) of its area, over what is there.
void Blend(Image& image, int x, int y, Color c, float cover) {
    const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
    // Also keeps the division by out below from being one by zero, since out is at least a.
    if (a <= 0) return;
    uint8_t* p = &image.pixels[static_cast<size_t>((y * image.width + x) * 4)];
    // Colours are stored unmultiplied by alpha, hence the division by out. Over an empty pixel, a
    // = 0.5 gives out = 0.5 and the full source colour; over an opaque one, out = 1 and an even
    // mix of the two.
    const float below = p[3] / 255.0f;
    const float out = a + below * (1 - a);
    const std::array<float, 3> src{c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float mixed = (src[static_cast<size_t>(k)] * a + p[k] / 255.0f * below * (1 - a)) / out;
        p[k] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    p[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// How much of the pixel centred at (px, py) lies inside a shape whose signed distance there is `d`.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The tile: a rounded square with a vertical shade from lit to dark.
void DrawTile(Image& image) {
    const float s = static_cast<float>(image.width);
    const float half = s * 0.5f, radius = s * 0.22f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Distance past the straight part of each side, from the pixel's centre. At side 100,
            // half is 50 and radius 22, so pixel (0, 0) has qx = qy = 21.5 and d about 8.4, which
            // leaves the corner transparent; (0, 50) has d = -0.5 and is fully covered.
            const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            Blend(image, x, y, Color::Lerp(kTileTop, kTileBottom, static_cast<float>(y) / s), Coverage(d));
        }
}

void DrawDisc(Image& image, float cx, float cy, float r, Color c) {
    // The box reaches a pixel past the radius to take in the soft edge, and is cut to the image
    // because Blend writes wherever it is told.
    const int x0 = std::max(0, static_cast<int>(cx - r - 1)),
              x1 = std::min(image.width - 1, static_cast<int>(cx + r + 1));
    const int y0 = std::max(0, static_cast<int>(cy - r - 1)),
              y1 = std::min(image.height - 1, static_cast<int>(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Blend(image, x, y, c,
                  Coverage(std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - r));
}

// Five shift lights across the top, lit green to red as the revs climb, with a soft glow each.
void DrawShiftLights(Image& image) {
    const float s = static_cast<float>(image.width);
    const std::array<Color, 5> lights{ui::style::kSuccess, ui::style::kSuccess, ui::style::kGold, ui::style::kDanger,
                                      ui::style::kDanger};
    for (size_t i = 0; i < lights.size(); ++i) {
        // Centres run from 0.26 to 0.74 of the side, even about the middle. Their spacing of 0.12
        // is twice the glow's radius, so neighbouring glows meet without piling up.
        const float cx = s * (0.26f + 0.12f * static_cast<float>(i)), cy = s * 0.22f;
        Color glow = lights[i];
        glow.a = 0.25f;
        // The glow goes first, so that the solid light covers its middle.
        DrawDisc(image, cx, cy, s * 0.06f, glow);
        DrawDisc(image, cx, cy, s * 0.037f, lights[i]);
    }
}

// The coupe the car bodies are built from by default, with its four wheels.
std::shared_ptr<Image> DrawCar(int size) {
    const CarBodyMeshes body = BuildCarBody(CarBodyShape{});
    const CarBodyLines& l = body.lines;
    const float radius = l.shape.wheelRadius;
    const MeshData wheel = meshgen::Wheel(radius, l.tyreWidth, radius * 0.66f);
    // The pieces point at body and wheel rather than copying them, so both must live until
    // RenderThumbnail returns. The one wheel mesh serves all four places.
    std::vector<ThumbnailPiece> pieces{{&body.paint, Matrix4x4::Identity(), ui::style::kAccent},
                                       {&body.glass, Matrix4x4::Identity(), kGlass},
                                       {&body.trim, Matrix4x4::Identity(), kTrim},
                                       {&body.taillights, Matrix4x4::Identity(), ui::style::kDanger}};
    for (float z : {l.frontAxleZ, l.rearAxleZ})
        for (float side : {-1.0f, 1.0f}) {
            // Half a tyre's width in from the body's side at that axle: a half width of 0.9 and a
            // tyre of 0.2 put the centre at 0.8.
            const float x = side * (l.halfWidthAt(z) - l.tyreWidth * 0.5f);
            pieces.push_back({&wheel, Matrix4x4::TRS({x, radius, z}, Quaternion::Identity(), {1, 1, 1}), kTyre});
        }
    ThumbnailView view;
    view.direction = {0.62f, -0.3f, -0.72f};
    view.size = size;
    view.margin = size / 20;
    return RenderThumbnail(pieces, view);
}

}  // namespace

std::shared_ptr<Image> DrawGameIcon(int size) {
    // A size out of range is brought to the nearest limit, not refused.
    size = std::clamp(size, 16, 1024);
    std::shared_ptr<Image> icon = Image::Create(size, size, 0x00000000u);
    DrawTile(*icon);
    DrawShiftLights(*icon);
    // The car fills the lower part of the tile, over the lights' glow.
    const int carSize = size * 84 / 100;
    std::shared_ptr<Image> car = DrawCar(carSize);
    // At size 48 the car is 40 pixels wide, with left = 4 and top = 48 - 40 - 1 = 7, so it ends
    // one pixel above the bottom.
    const int left = (size - carSize) / 2, top = size - carSize - size / 40;
    for (int y = 0; y < carSize; ++y)
        for (int x = 0; x < carSize; ++x) {
            const uint8_t* p = &car->pixels[static_cast<size_t>((y * carSize + x) * 4)];
            if (p[3] == 0 || top + y < 0) continue;
            // The car's alpha goes in as the cover and the colour's own alpha is 1; giving it in
            // both would apply it twice and thin the edges.
            Blend(*icon, left + x, top + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, p[3] / 255.0f);
        }
    return icon;
}

}  // namespace sl
