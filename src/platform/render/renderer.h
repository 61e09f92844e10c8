#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/static_batcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sl {

// What one camera sees this frame, gathered by the Renderer for the back end.
// The sun's shadows cover a box this many metres either side of a point this far ahead of the camera.
inline constexpr float kShadowRadius = 40.0f;
inline constexpr float kShadowFocusAhead = 24.0f;

// Point lights that reach one drawn object, nearest first; the shaders light each object with these.
inline constexpr int kMaxLightsPerObject = 8;

struct DrawItem {
    const Mesh* mesh = nullptr;
    std::shared_ptr<Mesh> meshRef;
    const Material* material = nullptr;
    Matrix4x4 model;
    bool castShadows = true;
    bool receiveShadows = true;
    float viewDepth = 0;   // distance ahead of the camera, for sorting
    Vector3 boundsCentre;  // world bounding sphere
    float boundsRadius = 0;
    std::array<uint8_t, kMaxLightsPerObject> lights{};  // indices into CameraView::pointLights
    int lightCount = 0;
};

struct PointLightData {
    Vector3 position;
    Color color;
    float intensity = 1;
    float range = 10;
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Vector3 forward;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    float fieldOfView = 60.0f;
    CameraClear clear = CameraClear::SolidColor;
    Color background;
    float viewport[4] = {0, 0, 1, 1};
    std::shared_ptr<Texture> target;  // null: the screen
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};  // the direction the light travels
    Color sunColor;
    float sunIntensity = 0;
    bool sunShadows = false;
    std::vector<PointLightData> pointLights;  // the lights in play this frame, nearest first
    std::vector<DrawItem> opaque;             // front to back
    std::vector<DrawItem> transparent;        // back to front
    // Opaque things that cast into the shadow box, seen or not (a building behind the camera still
    // shades the road ahead). Filled only when the preset draws shadows.
    std::vector<DrawItem> shadowCasters;
};

// The drawing side of the renderer: a GL back end in a window, or the null one headless.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Size of the frame being drawn, in pixels.
    virtual void FrameSize(int& width, int& height) const = 0;
    virtual void BeginFrame() {}
    virtual void DrawCamera(const CameraView& view) = 0;
    // The 2D overlay in canvas units; the back end maps the canvas to the letterboxed viewport.
    virtual void DrawOverlay(const DrawList2D& list) = 0;
    virtual void EndFrame() {}
    // Whether settled scenery should reach it merged into a few meshes (fewer, larger draws pay on a
    // GPU; the null back end only counts, so it gets every renderer as it is).
    virtual bool MergesStaticScenery() const { return false; }
};

// A back end that draws nothing but keeps count, for headless runs and tests.
class NullRenderBackend : public RenderBackend {
public:
    void FrameSize(int& width, int& height) const override;
    void DrawCamera(const CameraView& view) override;
    void DrawOverlay(const DrawList2D& list) override;

    int width = 1280, height = 720;
    long camerasDrawn = 0;
    long itemsDrawn = 0;  // opaque and transparent items over all cameras
    size_t lastOverlayTriangles = 0;
};

// The engine system that renders every frame: gathers the enabled cameras, the renderers and the
// lights of the scene, hands each camera's view to the back end in depth order, tells the components
// on the camera's object (OnPostRender), then draws the frame's 2D overlay and empties it.
// Without a back end it uses a NullRenderBackend.
class Renderer : public EngineSystem {
public:
    explicit Renderer(RenderBackend* backend = nullptr);
    ~Renderer() override;

    void Render() override;
    void SceneUnloading() override;

    RenderBackend& Backend() { return *backend_; }
    // The view gathered for a camera this frame (tests, benchmarks).
    static CameraView BuildView(const Camera& camera, int frameWidth, int frameHeight);

    static Renderer* Current();

    // Merging settled scenery for back ends that want it; on by default (benchmarks compare).
    void SetStaticBatching(bool on) { staticBatching_ = on; }
    const StaticBatcher& Batcher() const { return batcher_; }

private:
    RenderBackend* backend_;
    StaticBatcher batcher_;
    bool staticBatching_ = true;
    std::unique_ptr<NullRenderBackend> null_;
};

}  // namespace sl
