/*
 * Renders small piece lists with RenderThumbnail and inspects single pixels of the returned image.
 * Alpha shows where something was drawn, and red against blue shows which piece is in front. The
 * cases cover fitting with a margin, hiding by depth, and an empty mesh.
 */
#include "platform/render/mesh_thumbnail.h"

#include "platform/render/procedural_mesh.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

struct Pixel {
    int r, g, b, a;
};

// Pixels are stored row by row, four bytes each: (16, 16) in a 32-wide image starts at byte (16 *
// 32 + 16) * 4 = 2112. The coordinates must lie inside the image.
Pixel At(const Image& img, int x, int y) {
    const size_t i = static_cast<size_t>((y * img.width + x) * 4);
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.pixels[i + 3]};
}

TEST(MeshThumbnail, APieceIsFittedIntoTheSquareWithClearCorners) {
    const MeshData cube = meshgen::Box({4, 4, 4});
    ThumbnailView view;
    view.size = 32;
    view.margin = 4;
    auto img = RenderThumbnail(
        {{&cube, Matrix4x4::TRS({100, 5, -7}, Quaternion::Identity(), {1, 1, 1}), Color::White()}}, view);
    ASSERT_EQ(img->width, 32);
    EXPECT_EQ(At(*img, 16, 16).a, 255) << "the middle is covered wherever the piece stands";
    EXPECT_EQ(At(*img, 1, 1).a, 0);
    EXPECT_EQ(At(*img, 30, 30).a, 0);
    EXPECT_EQ(At(*img, 2, 16).a, 0) << "the margin stays clear";
    EXPECT_EQ(At(*img, 5, 16).a, 255) << "and the piece reaches it";
    EXPECT_GT(At(*img, 16, 16).r, 60) << "lit, not black";
}

// The nearer of two overlapping squares is the one seen, from either side.
TEST(MeshThumbnail, TheNearerPieceHidesTheFartherOne) {
    const MeshData square = meshgen::Box({2, 2, 0.1f});
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto at = [](float z) { return Matrix4x4::TRS({0, 0, z}, Quaternion::Identity(), {1, 1, 1}); };
    struct Case {
        Vector3 direction;
        bool redSeen;
    };
    // Red stands at z = 0 and blue at z = 1. Looking along +z meets red first, and looking along
    // -z meets blue.
    for (const Case& c : {Case{{0, 0, 1}, true}, Case{{0, 0, -1}, false}}) {
        ThumbnailView view;
        view.direction = c.direction;
        view.size = 16;
        auto img = RenderThumbnail({{&square, at(0), red}, {&square, at(1), blue}}, view);
        const Pixel p = At(*img, 8, 8);
        EXPECT_EQ(p.r > p.b, c.redSeen) << c.direction.z;
    }
}

TEST(MeshThumbnail, NothingToDrawLeavesItClear) {
    const MeshData empty;
    auto img = RenderThumbnail({{&empty, Matrix4x4(), Color::White()}}, ThumbnailView{});
    ASSERT_EQ(img->width, 96);
    // Starting at 3 and stepping by 4 visits just the alpha bytes.
    for (size_t i = 3; i < img->pixels.size(); i += 4) ASSERT_EQ(img->pixels[i], 0);
}

}  // namespace
}  // namespace sl
