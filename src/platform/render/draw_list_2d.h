#pragma once

#include "platform/core/math.h"
#include "platform/render/image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sl {

// Triangles in canvas units (1280x720 virtual, origin top-left, y down), drawn over the 3D view in
// the order they were added. The UI toolkit fills one per frame; the renderer draws it.
struct Vertex2D {
    Vector2 pos;
    Vector2 uv;
    Color color;
};

struct DrawBatch2D {
    std::shared_ptr<Image> texture;  // null: solid colour
    bool alphaTexture = false;       // the texture's alpha channel only (glyph atlas), tinted by colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList2D {
public:
    void Clear();
    // Adds a quad; corners in canvas units, uv 0..1.
    void AddQuad(Vector2 topLeft, Vector2 bottomRight, Color color, const std::shared_ptr<Image>& texture = nullptr,
                 Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}, bool alphaTexture = false);
    // Adds arbitrary triangles sharing one texture.
    void AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                      const std::shared_ptr<Image>& texture = nullptr, bool alphaTexture = false);

    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawBatch2D>& Batches() const { return batches_; }

private:
    DrawBatch2D& BatchFor(const std::shared_ptr<Image>& texture, bool alphaTexture);
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch2D> batches_;
};

// The frame's 2D overlay: the UI toolkit fills it in its Render hook (its system runs before the
// renderer's), the renderer draws it over the 3D view and empties it.
DrawList2D& OverlayDrawList();

}  // namespace sl
