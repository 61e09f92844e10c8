#include "fx/effect_textures.h"

#include <gtest/gtest.h>

#include <vector>

namespace sl {
namespace {

// Alpha of one frame's pixel, with frame rows counted as the scene renderer reads them: `v` up from
// the frame's low edge, frames row by row from the top of the texture (the highest v).
int FrameAlpha(const Image& sheet, int frame, int x, int v, int tiles = 4, int size = 64) {
    const int row = (tiles - 1 - frame / tiles) * size + v;
    const int col = (frame % tiles) * size + x;
    return sheet.pixels[static_cast<size_t>((row * sheet.width + col) * 4 + 3)];
}

TEST(FlameSheet, EveryFrameStandsOnItsBaseAndFlickers) {
    const auto sheet = FlameSheet();
    ASSERT_EQ(sheet->width, 256);
    ASSERT_EQ(sheet->height, 256);
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 16; ++f) {
        EXPECT_GT(FrameAlpha(*sheet, f, 32, 4), 200) << f << ": solid at the base's middle";
        EXPECT_EQ(FrameAlpha(*sheet, f, 32, 63), 0) << f << ": clear above the tip";
        EXPECT_EQ(FrameAlpha(*sheet, f, 0, 4), 0) << f << ": clear at the sides";
        std::vector<uint8_t> alpha;
        for (int v = 0; v < 64; ++v)
            for (int x = 0; x < 64; ++x) alpha.push_back(static_cast<uint8_t>(FrameAlpha(*sheet, f, x, v)));
        for (const auto& other : frames) EXPECT_NE(other, alpha) << f;
        frames.push_back(alpha);
    }
}

TEST(GlowDashes, BrightForItsLitShareAlongV) {
    const auto dashes = GlowDashes(0.5f);
    ASSERT_TRUE(dashes->repeat);
    auto level = [&](int row) { return dashes->pixels[static_cast<size_t>(row * dashes->width * 4)]; };
    EXPECT_EQ(level(0), 255);
    EXPECT_EQ(level(15), 255);
    EXPECT_LT(level(20), 90);
    EXPECT_LT(level(31), 90);
}

}  // namespace
}  // namespace sl
