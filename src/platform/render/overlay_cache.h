#pragma once

#include "platform/render/draw_list_2d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sl {

// The 2D overlay kept in a texture of the canvas's size while it stays the same, so that a screen
// whose widgets do not change costs one textured pass over the parts it covers instead of every
// layer of every widget again. Each frame's list is compared with the last one (triangles, colours,
// pictures and their versions): a list seen once more is drawn as usual and also into the texture;
// from the next frame on the texture stands in for it until anything in the list changes. A list
// that changes every frame (a moving needle) is simply drawn, never kept.
//
// Needs the GL context current for its whole life.
class GlOverlayCache {
public:
    GlOverlayCache() = default;
    ~GlOverlayCache();
    GlOverlayCache(const GlOverlayCache&) = delete;
    GlOverlayCache& operator=(const GlOverlayCache&) = delete;

    enum class Use {
        Draw,         // new or changed: draw the list
        DrawAndKeep,  // the same as last frame: draw it, and into the texture (Keep)
        FromTexture,  // kept and unchanged: draw the texture instead (Covered)
    };
    Use Next(const DrawList2D& list, int canvasWidth, int canvasHeight);

    // Binds the texture's frame buffer, cleared to transparent, at the canvas's size; the caller
    // draws the list into it with the usual blending (which leaves the colours premultiplied by their
    // coverage) and calls Kept.
    void BeginKeep();
    void Kept();

    // The texture (premultiplied colours; draw it with ONE, ONE_MINUS_SRC_ALPHA), rows bottom to top.
    unsigned Texture() const { return texture_; }
    // Canvas rectangles (x0, y0, x1, y1) that hold everything the kept list drew.
    struct Rect {
        float x0, y0, x1, y1;
    };
    const std::vector<Rect>& Covered() const { return covered_; }

    // Drops the kept list (an empty overlay, a lost context).
    void Forget();

private:
    struct Batch {
        std::shared_ptr<Image> texture;  // held, so a new picture cannot take its address
        uint64_t version = 0;
        bool alphaTexture = false;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    bool Same(const DrawList2D& list, int w, int h) const;
    void Remember(const DrawList2D& list, int w, int h);
    void MeasureCover();

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    int width_ = 0, height_ = 0;
    bool kept_ = false;
    std::vector<Rect> covered_;
    unsigned fbo_ = 0, texture_ = 0;
    int textureW_ = 0, textureH_ = 0;
};

}  // namespace sl
