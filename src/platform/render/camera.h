#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

#include <memory>

namespace sl {

// What a camera fills its view with before drawing: a colour, the scene's sky gradient (with the sun
// glow), only a fresh depth buffer (a camera drawn over another), or nothing.
enum class CameraClear { SolidColor, DepthOnly, Nothing, Skybox };

// Renders the scene from its object's position, looking along the object's forward (+z). Cameras
// draw in increasing `depth`; after one has rendered, every component on its object gets OnPostRender.
// Disabling the component (or its object) stops it rendering.
class Camera : public Component {
    SL_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Part of the screen it draws into, 0..1 (x, y from the bottom-left, width, height).
    float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
    // Bit mask of renderer layers drawn (MeshRenderer::layer); all by default.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Null: the screen. Else a Texture::RenderTarget the camera draws into instead (a mirror that
    // materials then show through "_MainTex").
    std::shared_ptr<Texture> targetTexture;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* Main();

    // Width over height of what it draws into, given the frame's size in pixels.
    float Aspect(int frameWidth, int frameHeight) const;
    Matrix4x4 ViewMatrix() const;  // world to the renderer's eye space
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // A world point in viewport coordinates: x, y 0..1 from the bottom-left, z the distance ahead.
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

    // Rendered frames since the camera was created (the renderer counts, null back end included).
    long renderCount = 0;
};

}  // namespace sl
