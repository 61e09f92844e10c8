#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace sl {
namespace {

struct SceneGather {
    std::vector<Drawable> drawables;
    std::vector<Light*> lights;
};

// Every enabled renderer with something to draw; settled scenery merged when a batcher is given.
SceneGather Gather(const Engine& engine, StaticBatcher* batcher) {
    SceneGather g;
    std::vector<MeshRenderer*> renderers;
    std::vector<Matrix4x4> models;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!r->Enabled() || !r->mesh || !r->material || r->mesh->data().indices.empty()) continue;
        renderers.push_back(r);
        models.push_back(r->transform()->LocalToWorldMatrix());
    }
    if (batcher) {
        batcher->Collect(renderers, models, g.drawables);
    } else {
        g.drawables.reserve(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
            g.drawables.push_back({renderers[i]->mesh, renderers[i]->material.get(), models[i], renderers[i]->layer,
                                   renderers[i]->castShadows, renderers[i]->receiveShadows});
    }
    for (Light* l : engine.FindObjectsOfType<Light>())
        if (l->Enabled() && l->intensity > 0) g.lights.push_back(l);
    return g;
}

void FillLights(CameraView& v, const SceneGather& g) {
    const Light* sun = nullptr;
    for (const Light* l : g.lights) {
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
        } else {
            PointLightData p;
            p.position = l->transform()->position();
            p.color = l->color;
            p.intensity = l->intensity;
            p.range = std::max(l->range, 1e-3f);
            v.pointLights.push_back(p);
        }
    }
    if (sun) {
        v.hasSun = true;
        v.sunDirection = sun->transform()->forward().Normalized();
        v.sunColor = sun->color;
        v.sunIntensity = sun->intensity;
        v.sunShadows = sun->shadows;
    }
    // The nearest lights win; a light's reach counts, so a wide street lamp beats a small glow.
    auto score = [&](const PointLightData& p) { return Vector3::Distance(p.position, v.position) - p.range; };
    std::stable_sort(v.pointLights.begin(), v.pointLights.end(),
                     [&](const PointLightData& a, const PointLightData& b) { return score(a) < score(b); });
    size_t limit =
        static_cast<size_t>(std::clamp(QualitySettings::Current().maxPointLights, 0, std::min(kMaxPointLights, 256)));
    if (v.pointLights.size() > limit) v.pointLights.resize(limit);
}

CameraView ViewOf(const Camera& cam, int w, int h) {
    CameraView v;
    if (cam.targetTexture && cam.targetTexture->kind() == Texture::Kind::Target) {
        v.target = cam.targetTexture;
        w = v.target->width();
        h = v.target->height();
    }
    float aspect = cam.Aspect(w, h);
    v.view = cam.ViewMatrix();
    v.projection = cam.ProjectionMatrix(aspect);
    v.position = cam.transform()->position();
    v.forward = cam.transform()->forward();
    v.nearPlane = cam.nearClipPlane;
    v.farPlane = cam.farClipPlane;
    v.fieldOfView = cam.fieldOfView;
    v.clear = cam.clearFlags;
    v.background = cam.backgroundColor;
    v.viewport[0] = cam.viewportX;
    v.viewport[1] = cam.viewportY;
    v.viewport[2] = cam.viewportWidth;
    v.viewport[3] = cam.viewportHeight;
    return v;
}

// Coarse culling: the mesh's bounding sphere against the view frustum's side planes and far plane.
bool Visible(const Matrix4x4& viewProj, const Mesh& mesh, const Matrix4x4& model, DrawItem& item, const CameraView& v) {
    Vector3 centre;
    float radius = 0;
    WorldBoundingSphere(mesh, model, centre, radius);
    item.viewDepth = Vector3::Dot(centre - v.position, v.forward);
    item.boundsCentre = centre;
    item.boundsRadius = radius;
    // Planes of the combined matrix (Gribb and Hartmann).
    auto row = [&](int r) {
        return std::array<float, 4>{viewProj.At(r, 0), viewProj.At(r, 1), viewProj.At(r, 2), viewProj.At(r, 3)};
    };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<std::array<float, 4>, 5> planes;
    for (int i = 0; i < 4; ++i) {
        planes[0][i] = r3[i] + r0[i];
        planes[1][i] = r3[i] - r0[i];
        planes[2][i] = r3[i] + r1[i];
        planes[3][i] = r3[i] - r1[i];
        planes[4][i] = r3[i] - r2[i];
    }
    for (const auto& p : planes) {
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len <= 0) continue;
        float d = (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3]) / len;
        if (d < -radius) return false;
    }
    return true;
}

// The lights whose reach touches the object's bounding sphere, nearest first, up to the per-object
// limit. Big flat things (roads, floors) should come in chunks so that each chunk sees its own lamps.
void AssignLights(DrawItem& item, const CameraView& v) {
    std::array<float, kMaxLightsPerObject> gaps{};
    item.lightCount = 0;
    for (size_t i = 0; i < v.pointLights.size() && i < 256; ++i) {
        const PointLightData& l = v.pointLights[i];
        float gap = Vector3::Distance(l.position, item.boundsCentre) - item.boundsRadius;
        if (gap >= l.range) continue;
        int at = item.lightCount;
        if (at == kMaxLightsPerObject) {
            if (gap >= gaps[kMaxLightsPerObject - 1]) continue;
            at = kMaxLightsPerObject - 1;
        } else {
            ++item.lightCount;
        }
        while (at > 0 && gaps[static_cast<size_t>(at - 1)] > gap) {
            gaps[static_cast<size_t>(at)] = gaps[static_cast<size_t>(at - 1)];
            item.lights[static_cast<size_t>(at)] = item.lights[static_cast<size_t>(at - 1)];
            --at;
        }
        gaps[static_cast<size_t>(at)] = gap;
        item.lights[static_cast<size_t>(at)] = static_cast<uint8_t>(i);
    }
}

void FillItems(CameraView& v, const SceneGather& g, uint32_t cullingMask) {
    Matrix4x4 viewProj = v.projection * v.view;
    const bool shadows = QualitySettings::Current().shadows && v.hasSun && v.sunShadows;
    const Vector3 shadowFocus = v.position + v.forward * kShadowFocusAhead;
    for (const Drawable& d : g.drawables) {
        if (!(cullingMask & (1u << (static_cast<unsigned>(d.layer) & 31u)))) continue;
        DrawItem item;
        bool seen = Visible(viewProj, *d.mesh, d.model, item, v);
        item.mesh = d.mesh.get();
        item.meshRef = d.mesh;
        item.material = d.material;
        item.model = d.model;
        item.castShadows = d.castShadows;
        item.receiveShadows = d.receiveShadows;
        bool opaque = d.material->blend == BlendMode::Opaque;
        if (shadows && opaque && d.castShadows && d.material->shader != ShaderKind::Unlit &&
            Vector3::Distance(item.boundsCentre, shadowFocus) < kShadowRadius * 1.5f + item.boundsRadius)
            v.shadowCasters.push_back(item);
        if (!seen) continue;
        AssignLights(item, v);
        if (opaque)
            v.opaque.push_back(std::move(item));
        else
            v.transparent.push_back(std::move(item));
    }
    std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.viewDepth < b.viewDepth;
    });
    std::stable_sort(v.transparent.begin(), v.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.viewDepth > b.viewDepth;
    });
}

void PostRender(Camera* cam) {
    for (Component* c : cam->gameObject()->GetComponents<Component>()) {
        if (!c->IsActiveAndEnabled()) continue;
        try {
            c->OnPostRender();
        } catch (const std::exception& e) {
            Log::Error(std::string("OnPostRender of ") + c->Type().Name() + " on " + cam->gameObject()->Name() + ": " +
                       e.what());
        }
    }
}
}  // namespace

void NullRenderBackend::FrameSize(int& w, int& h) const {
    w = width;
    h = height;
}

void NullRenderBackend::DrawCamera(const CameraView& view) {
    ++camerasDrawn;
    itemsDrawn += static_cast<long>(view.opaque.size() + view.transparent.size());
}

void NullRenderBackend::DrawOverlay(const DrawList2D& list) { lastOverlayTriangles = list.Indices().size() / 3; }

Renderer::Renderer(RenderBackend* backend) : backend_(backend) {
    if (!backend_) {
        null_ = std::make_unique<NullRenderBackend>();
        backend_ = null_.get();
    }
}

Renderer::~Renderer() = default;

Renderer* Renderer::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Get<Renderer>() : nullptr;
}

CameraView Renderer::BuildView(const Camera& camera, int w, int h) {
    CameraView v = ViewOf(camera, w, h);
    if (Engine* e = Engine::CurrentOrNull()) {
        SceneGather g = Gather(*e, nullptr);
        FillLights(v, g);
        FillItems(v, g, camera.cullingMask);
    }
    return v;
}

void Renderer::Render() {
    Engine* engine = Engine::CurrentOrNull();
    backend_->BeginFrame();
    if (engine) {
        std::vector<Camera*> cams;
        for (Camera* c : engine->FindObjectsOfType<Camera>())
            if (c->Enabled()) cams.push_back(c);
        std::stable_sort(cams.begin(), cams.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        if (!cams.empty()) {
            int w = 0, h = 0;
            backend_->FrameSize(w, h);
            SceneGather g = Gather(*engine, staticBatching_ && backend_->MergesStaticScenery() ? &batcher_ : nullptr);
            std::vector<Ref<Camera>> refs(cams.begin(), cams.end());
            for (Ref<Camera>& ref : refs) {
                Camera* cam = ref.Get();
                // An earlier camera's OnPostRender may have switched this one off.
                if (!cam || !cam->IsActiveAndEnabled()) continue;
                CameraView v = ViewOf(*cam, w, h);
                FillLights(v, g);
                FillItems(v, g, cam->cullingMask);
                backend_->DrawCamera(v);
                ++cam->renderCount;
                PostRender(cam);
            }
        }
    }
    backend_->DrawOverlay(OverlayDrawList());
    OverlayDrawList().Clear();
    backend_->EndFrame();
}

void Renderer::SceneUnloading() {
    RenderSettings::Reset();
    batcher_.Clear();
}

}  // namespace sl
