/*
 * Chooses the main camera and builds the matrices that take a world point to its image. Nothing is
 * cached: the transform and the public fields are read afresh on each call. WorldToViewportPoint
 * chains the view and projection matrices, so it follows a change to either.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"

#include <cmath>

namespace sl {

SL_REGISTER(Camera)
void Camera::Reflect(ClassInfo<Camera>& c) {
    c.Name("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .ReadOnly("renderCount", [](const Camera& cam) { return static_cast<int>(cam.renderCount); });
}

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Camera* first = nullptr;
    for (Camera* cam : engine->FindObjectsOfType<Camera>()) {
        if (!cam->Enabled()) continue;
        // A tagged camera ends the search; an untagged one found earlier is only the fallback.
        if (cam->gameObject()->CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

float Camera::Aspect(int frameWidth, int frameHeight) const {
    float w = static_cast<float>(frameWidth) * viewportWidth;
    float h = static_cast<float>(frameHeight) * viewportHeight;
    return h > 0 ? w / h : 16.0f / 9.0f;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    Matrix4x4 worldToCamera = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::One()).Inverse();
    // The game's frame is left-handed with +z ahead; the renderer's eye space looks down -z.
    Matrix4x4 flip;
    // A point 5 ahead gets eye z = -5, which WorldToViewportPoint negates again.
    flip.At(2, 2) = -1;
    return flip * worldToCamera;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    float f = std::max(farClipPlane, n + 1e-3f);
    float fov = std::clamp(fieldOfView, 1e-2f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect, n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    Matrix4x4 view = ViewMatrix();
    Vector3 eye = view.MultiplyPoint(world);
    Matrix4x4 proj = ProjectionMatrix(aspect);
    float x = proj.At(0, 0) * eye.x;
    float y = proj.At(1, 1) * eye.y;
    float w = -eye.z;
    // Avoids dividing by zero in the camera's plane. Points behind give mirrored x and y, so
    // callers must check z.
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    return {x / w * 0.5f + 0.5f, y / w * 0.5f + 0.5f, -eye.z};
}

}  // namespace sl
