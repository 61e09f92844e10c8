/*
 * Decides for each frame whether the overlay is drawn from its list, drawn and also stored in a
 * texture, or replaced by that texture. Next compares the list with the copy Remember took. On
 * DrawAndKeep the caller runs BeginKeep, draws the list and runs Kept; from then on Next answers
 * FromTexture until the list or canvas size differs. Kept also measures which parts of the canvas
 * the list touches, from the remembered triangles.
 */
#include "platform/render/overlay_cache.h"

#include "platform/input/input.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace sl {
namespace {
// The covered area is measured on a grid of cells this many canvas units wide.
constexpr int kCellsX = 32, kCellsY = 18;
}  // namespace

GlOverlayCache::~GlOverlayCache() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlOverlayCache::Same(const DrawList2D& list, int w, int h) const {
    if (w != width_ || h != height_ || list.Vertices().size() != vertices_.size() ||
        list.Indices().size() != indices_.size() || list.Batches().size() != batches_.size())
        return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const DrawBatch2D& b = list.Batches()[i];
        const Batch& k = batches_[i];
        // The version catches a picture redrawn in place: the pointer still matches, but a picture
        // remembered at version 3 and now at 4 makes the list count as changed.
        if (b.texture != k.texture || (b.texture && b.texture->version != k.version) ||
            b.alphaTexture != k.alphaTexture || b.firstIndex != k.firstIndex || b.indexCount != k.indexCount)
            return false;
    }
    // The sizes were matched above, so these lengths fit both arrays. Comparing raw bytes is
    // strict, and a needless mismatch costs only a redraw.
    return std::memcmp(list.Vertices().data(), vertices_.data(), vertices_.size() * sizeof(Vertex2D)) == 0 &&
           std::memcmp(list.Indices().data(), indices_.data(), indices_.size() * sizeof(uint32_t)) == 0;
}

void GlOverlayCache::Remember(const DrawList2D& list, int w, int h) {
    vertices_ = list.Vertices();
    indices_ = list.Indices();
    batches_.clear();
    for (const DrawBatch2D& b : list.Batches())
        batches_.push_back({b.texture, b.texture ? b.texture->version : 0, b.alphaTexture, b.firstIndex, b.indexCount});
    width_ = w;
    height_ = h;
    // The texture still holds the previous list, so it must not be used until Kept runs again.
    kept_ = false;
}

GlOverlayCache::Use GlOverlayCache::Next(const DrawList2D& list, int w, int h) {
    if (!Same(list, w, h)) {
        Remember(list, w, h);
        return Use::Draw;
    }
    // If the frame buffer turns out incomplete, kept_ stays false and the list goes on being drawn
    // directly.
    return kept_ ? Use::FromTexture : Use::DrawAndKeep;
}

void GlOverlayCache::BeginKeep() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glGenFramebuffers(1, &fbo_);
    }
    // Storage is made again only when the canvas size changes; otherwise the texture is just
    // cleared and reused.
    if (textureW_ != width_ || textureH_ != height_) {
        textureW_ = width_;
        textureH_ = height_;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete to sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlOverlayCache::Kept() {
    // The status is that of the bound frame buffer, so it is read before binding 0. The viewport
    // and clear colour stay as BeginKeep set them.
    kept_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    MeasureCover();
}

// Marks the cells each triangle's bounding box touches, then joins the marked cells of each row into
// runs.
void GlOverlayCache::MeasureCover() {
    std::array<bool, kCellsX * kCellsY> cells{};
    const float cw = kCanvasWidth / kCellsX, ch = kCanvasHeight / kCellsY;
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t k = 0; k < 3; ++k) {
            const Vector2 p = vertices_[indices_[t + k]].pos;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const int x0 = std::clamp(static_cast<int>(std::floor(lo.x / cw)), 0, kCellsX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor(hi.x / cw)), 0, kCellsX - 1);
        const int y0 = std::clamp(static_cast<int>(std::floor(lo.y / ch)), 0, kCellsY - 1);
        const int y1 = std::clamp(static_cast<int>(std::floor(hi.y / ch)), 0, kCellsY - 1);
        // The clamping above moves a triangle that lies off the canvas into the border cells, so
        // it is dropped here before it marks them.
        if (hi.x < 0 || hi.y < 0 || lo.x > kCanvasWidth || lo.y > kCanvasHeight) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells[static_cast<size_t>(y * kCellsX + x)] = true;
    }
    covered_.clear();
    for (int y = 0; y < kCellsY; ++y)
        for (int x = 0; x < kCellsX;) {
            if (!cells[static_cast<size_t>(y * kCellsX + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < kCellsX && cells[static_cast<size_t>(y * kCellsX + end)]) ++end;
            // Marked cells 3, 4 and 5 become one rectangle from 3 * cw to 6 * cw. Rectangles never
            // overlap, so blending the texture through them does not cover a spot twice.
            covered_.push_back({x * cw, y * ch, end * cw, (y + 1) * ch});
            x = end;
        }
}

void GlOverlayCache::Forget() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    covered_.clear();
    // A zero size makes the next list on a real canvas count as new, even an empty one.
    width_ = height_ = 0;
    kept_ = false;
}

}  // namespace sl
