/*
 * Collects coloured and textured 2D triangles in one vertex and one index array, cut into batches
 * that each need a single draw call. Additions extend the last batch while texture and alpha mode
 * stay the same, so drawing the batches in order keeps the painting order.
 */
#include "platform/render/draw_list_2d.h"

namespace sl {

DrawList2D& OverlayDrawList() {
    static DrawList2D list;
    return list;
}

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Only the last batch is compared: adding to an earlier one would put new triangles beneath later
// batches.
DrawBatch2D& DrawList2D::BatchFor(const std::shared_ptr<Image>& texture, bool alphaTexture) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().alphaTexture != alphaTexture) {
        DrawBatch2D b;
        b.texture = texture;
        b.alphaTexture = alphaTexture;
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList2D::AddQuad(Vector2 tl, Vector2 br, Color color, const std::shared_ptr<Image>& texture, Vector2 uv0,
                         Vector2 uv1, bool alphaTexture) {
    DrawBatch2D& b = BatchFor(texture, alphaTexture);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({{tl.x, tl.y}, {uv0.x, uv0.y}, color});
    vertices_.push_back({{br.x, tl.y}, {uv1.x, uv0.y}, color});
    vertices_.push_back({{br.x, br.y}, {uv1.x, uv1.y}, color});
    vertices_.push_back({{tl.x, br.y}, {uv0.x, uv1.y}, color});
    // Two triangles over the four corners: with base 8 they are 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    b.indexCount += 6;
}

void DrawList2D::AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                              const std::shared_ptr<Image>& texture, bool alphaTexture) {
    DrawBatch2D& b = BatchFor(texture, alphaTexture);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Incoming indices count from this call's first vertex, so they are shifted by the vertices
    // already stored.
    for (uint32_t i : indices) indices_.push_back(base + i);
    b.indexCount += static_cast<uint32_t>(indices.size());
}

}  // namespace sl
