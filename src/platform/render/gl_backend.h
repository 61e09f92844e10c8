#pragma once

#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_library.h"

#include <memory>
#include <string>

namespace sl {

// Draws the renderer's camera views and the 2D overlay with OpenGL 3.3 core (or OpenGL ES 3.0).
// The 3D view goes into an off-screen buffer sized by the quality preset (resolution scale,
// multisampling), which is then scaled into the letterboxed 16:9 canvas; the overlay is drawn on top
// at full resolution. Needs a current GL context for its whole life.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Builds the overlay's shaders and the fixed GL objects; false with the reason when they do not
    // build. The other shader programs are built one a frame from the first frame on (or when first
    // needed, if sooner), so the first frame waits only for what it draws.
    bool Init(ShaderDialect dialect, std::string& error);
    // Whether some shader programs are not built yet.
    bool ProgramsPending() const;
    // The drawable's size in pixels and the canvas rectangle inside it (origin bottom-left).
    void SetTarget(int drawableWidth, int drawableHeight, int canvasX, int canvasY, int canvasWidth, int canvasHeight);

    void FrameSize(int& width, int& height) const override;
    void BeginFrame() override;
    void DrawCamera(const CameraView& view) override;
    void DrawOverlay(const DrawList2D& list) override;
    void EndFrame() override;
    bool MergesStaticScenery() const override { return true; }
    // Called after each swap: caps the frames the driver may queue.
    void FramePresented();

    // The finished frame, the whole drawable, rows top to bottom. Call before the buffers swap.
    bool ReadFrame(Image& out) const;

    struct Stats {
        long drawCalls = 0;
        long triangles = 0;
        int shadowPasses = 0;
        int meshesCached = 0;
        int texturesCached = 0;
        bool overlayFromCache = false;  // the overlay was the kept copy of an unchanged one
    };
    const Stats& LastFrameStats() const { return last_; }

    // An overlay that stays the same is drawn from a kept copy (on by default; benchmarks compare).
    void SetKeepUnchangedOverlay(bool on);

private:
    void DrawOverlayList(const DrawList2D& list);
    void DrawKeptOverlay();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats current_, last_;
};

}  // namespace sl
