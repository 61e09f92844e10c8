#include "fx/nitro_rush.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

constexpr int kLines = 18;
constexpr float kNear = 1.2f, kFar = 9.0f;  // the streaks run from kFar to kNear ahead of the camera
constexpr float kLineSpeed = 34;            // metres per second past the camera

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Streaks round the edge of the view, spread by the golden angle so that none line up.
void NitroRush::BuildLines(GameObject* camera) {
    GameObject* lines = GameObject::Create("SpeedLines", camera);
    lineMaterial_ = Material::Create(ShaderKind::Unlit, Color{0.85f, 0.92f, 1.0f, 0});
    lineMaterial_->blend = BlendMode::Additive;
    auto streak = SharedMesh(meshgen::Box, {0.012f, 0.012f, 1.6f});
    for (int i = 0; i < kLines; ++i) {
        float angle = static_cast<float>(i) * 2.39996f;
        float edge = 0.72f + 0.22f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
        float z = kNear + (kFar - kNear) * std::fmod(static_cast<float>(i) * 0.381966f, 1.0f);
        GameObject* line = GameObject::Create("Line", lines);
        // At the edge of a 60 degree view: 1.03 m either side and 0.58 m up and down at 1 m ahead.
        line->transform()->SetLocalPosition(
            {std::cos(angle) * edge * 1.03f * z, std::sin(angle) * edge * 0.58f * z, z});
        AddMeshRenderer(line, streak, lineMaterial_);
    }
    lines->SetActive(false);
    lines_ = lines;
    linesCamera_ = camera;
}

void NitroRush::MoveLines(float dt) {
    GameObject* lines = lines_.Get();
    if (!lines) return;
    const bool show = amount > 0.02f;
    if (lines->ActiveSelf() != show) lines->SetActive(show);
    if (!show) return;
    lineMaterial_->SetColor("_Color", Color{0.85f, 0.92f, 1.0f, 0.55f * Smooth(amount)});
    for (Transform* t : lines->transform()->Children()) {
        Vector3 p = t->localPosition();
        float share = 1.0f / p.z;  // keep the streak at the same place on the screen as it comes
        p.z -= kLineSpeed * dt;
        if (p.z < kNear) p.z += kFar - kNear;
        share *= p.z;
        t->SetLocalPosition({p.x * share, p.y * share, p.z});
    }
}

void NitroRush::Flicker(float t) {
    GameObject* flames = Flames.Get();
    if (!flames || !flames->ActiveInHierarchy()) return;
    float f = 1 + 0.1f * std::sin(t * 47) + 0.07f * std::sin(t * 73 + 1.3f);
    float g = 1 + 0.16f * std::sin(t * 31 + 0.4f) + 0.1f * std::sin(t * 89);
    flames->transform()->SetLocalScale({f, f, g});
    if (auto* light = flames->GetComponent<Light>()) light->intensity = 2.6f + 0.9f * std::sin(t * 53 + 2.0f);
}

void NitroRush::LateUpdate() {
    const float dt = Time::deltaTime;
    clock_ += dt;
    GameObject* flames = Flames.Get();
    const float target = flames && flames->ActiveInHierarchy() ? 1.0f : 0.0f;
    amount += std::clamp(target - amount, -rise * dt, rise * dt);
    Flicker(clock_);

    Camera* cam = Camera::Main();
    if (!cam) return;
    GameObject* camObject = cam->gameObject();
    if (linesCamera_.Get() != camObject) {
        if (GameObject* old = lines_.Get()) old->SetActive(false);
        BuildLines(camObject);
    }
    MoveLines(dt);
    // Another writer (a clip on the camera) set the view since: its value is the new base.
    if (std::abs(cam->fieldOfView - setFov_) > 1e-3f) kick_ = 0;
    const float kick = fovKick * Smooth(amount);
    cam->fieldOfView += kick - kick_;
    kick_ = kick;
    setFov_ = cam->fieldOfView;
}

SL_REGISTER(NitroRush)
void NitroRush::Reflect(ClassInfo<NitroRush>& c) {
    c.Name("NitroRush")
        .Field("Flames", &NitroRush::Flames)
        .Field("fovKick", &NitroRush::fovKick)
        .Field("rise", &NitroRush::rise)
        .Field("amount", &NitroRush::amount);
}

}  // namespace sl
