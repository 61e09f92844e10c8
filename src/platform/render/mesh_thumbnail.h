#pragma once

#include "platform/core/math.h"
#include "platform/core/mesh_data.h"
#include "platform/render/image.h"

#include <memory>
#include <vector>

namespace sl {

// One mesh of a thumbnail: its geometry, where it sits and the colour it is drawn in.
struct ThumbnailPiece {
    const MeshData* mesh = nullptr;
    Matrix4x4 model;  // mesh space to the thumbnail's space
    Color color = Color::White();
};

// How a thumbnail is taken: looking along `direction` with `up` roughly up, the pieces fitted into a
// square of `size` pixels with `margin` pixels clear on each side, lit by a key light over the viewer's
// shoulder. Pixels nothing covers stay transparent.
struct ThumbnailView {
    Vector3 direction{0, 0, 1};
    Vector3 up{0, 1, 0};
    int size = 96;
    int margin = 6;
};

// Draws the pieces on the CPU into a new picture: an orthographic view, depth tested, smooth shaded
// (two-sided, so mirrored pieces draw too) and antialiased by drawing at twice the size. An empty
// picture (all transparent) when no piece has a triangle.
std::shared_ptr<Image> RenderThumbnail(const std::vector<ThumbnailPiece>& pieces, const ThumbnailView& view);

}  // namespace sl
