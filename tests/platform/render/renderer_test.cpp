/*
 * Drives the Renderer through whole engine frames with a backend that draws nothing but keeps
 * counts, and also calls Renderer::BuildView directly to look at what a camera would draw. Frame
 * tests check camera order, post-render calls and the overlay. View tests check culling, sorting,
 * light selection and shadow casters. Quality presets, materials and camera projection have tests
 * of their own. The quality level is global, so tests that change it finish at level 1.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/render_settings.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// Counts the post-render calls its camera delivers and can switch cameras off from there.
class PostRenderProbe : public Component {
    SL_COMPONENT(PostRenderProbe)
public:
    int calls = 0;
    Camera* disableAfter = nullptr;
    void OnPostRender() override {
        // The call is counted before the camera is switched off, so the call that does the
        // switching is included.
        ++calls;
        if (disableAfter) disableAfter->SetEnabled(false);
    }
};
SL_REGISTER(PostRenderProbe)
void PostRenderProbe::Reflect(ClassInfo<PostRenderProbe>& c) { c.Name("PostRenderProbe"); }

class RendererTest : public ::testing::Test {
protected:
    Engine engine;
    NullRenderBackend backend;
    // The renderer is given the backend's address, so the backend is declared first: members are
    // built in order and destroyed in reverse.
    Renderer renderer{&backend};
    void SetUp() override { engine.AddSystem(&renderer); }

    Camera* MakeCamera(const std::string& name, float depth, Vector3 pos = {0, 1, -10}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    // Every box gets a mesh of its own. Later tests find a box's DrawItem by comparing mesh
    // pointers, which would be ambiguous if boxes shared one.
    MeshRenderer* MakeBox(Vector3 pos, BlendMode blend = BlendMode::Opaque) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetPosition(pos);
        auto mat = Material::Create(ShaderKind::Lit, Color::Red());
        mat->blend = blend;
        return AddMeshRenderer(go, Mesh::Create(meshgen::Box({1, 1, 1})), mat);
    }
};

TEST_F(RendererTest, EnabledCamerasRenderAndTellTheirObjectAfterwards) {
    Camera* a = MakeCamera("A", 0);
    Camera* b = MakeCamera("B", 1);
    auto* probeA = a->gameObject()->AddComponent<PostRenderProbe>();
    auto* probeB = b->gameObject()->AddComponent<PostRenderProbe>();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(probeA->calls, 1);
    EXPECT_EQ(probeB->calls, 1);
    EXPECT_EQ(backend.camerasDrawn, 2);

    b->SetEnabled(false);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(probeA->calls, 2);
    // Camera B is off for this frame, so its probe stays at 1 while A's moves on to 2.
    EXPECT_EQ(probeB->calls, 1);
    EXPECT_EQ(b->renderCount, 1);

    // A camera that switches itself off after rendering renders exactly once.
    b->SetEnabled(true);
    probeB->disableAfter = b;
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    // One call came from the first frame and one from the frame after B was switched on again. In
    // that frame the probe turned B off, so the last frame adds nothing.
    EXPECT_EQ(probeB->calls, 2);
    EXPECT_FALSE(b->Enabled());
}

// Depth -1 renders before depth 5. The second camera stays at zero renders only if the first one's
// post-render call comes right after its own drawing, and if the enabled state is looked at again
// before the next camera starts.
TEST_F(RendererTest, ALowerDepthCameraSwitchingAnotherOffStopsItThisFrame) {
    Camera* first = MakeCamera("First", -1);
    Camera* second = MakeCamera("Second", 5);
    first->gameObject()->AddComponent<PostRenderProbe>()->disableAfter = second;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(first->renderCount, 1);
    EXPECT_EQ(second->renderCount, 0);
}

// The camera stands at z = -10 and looks along +z. The opaque boxes are created far one first, at
// distances 20 and 10, so creation order would fail the front-to-back check. The transparent ones,
// at 15 and 12, must come out with the farther first.
TEST_F(RendererTest, ViewHoldsVisibleRenderersSortedAndCullsWhatIsBehind) {
    Camera* cam = MakeCamera("Cam", 0, {0, 0, -10});
    MakeBox({0, 0, 10});
    MakeBox({0, 0, 0});
    MakeBox({0, 0, -30});  // behind the camera
    MakeBox({0, 0, 5}, BlendMode::Transparent);
    MakeBox({0, 0, 2}, BlendMode::Transparent);
    MeshRenderer* hidden = MakeBox({1, 0, 0});
    hidden->SetEnabled(false);
    engine.Frame(1 / 60.f);
    CameraView v = Renderer::BuildView(*cam, 1280, 720);
    ASSERT_EQ(v.opaque.size(), 2u);
    EXPECT_LT(v.opaque[0].viewDepth, v.opaque[1].viewDepth);  // front to back
    ASSERT_EQ(v.transparent.size(), 2u);
    EXPECT_GT(v.transparent[0].viewDepth, v.transparent[1].viewDepth);  // back to front
}

TEST_F(RendererTest, PicksTheBrightestSunAndTheNearestPointLightsUpToThePresetLimit) {
    Camera* cam = MakeCamera("Cam", 0, {0, 0, 0});
    auto light = [&](LightType type, Vector3 pos, float intensity) {
        GameObject* go = GameObject::Create("light");
        go->transform()->SetPosition(pos);
        auto* l = go->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = 5;
        return l;
    };
    // The weaker sun is created first, so taking the first one found would give 0.5 instead of
    // 1.2.
    light(LightType::Directional, {}, 0.5f);
    Light* sun = light(LightType::Directional, {}, 1.2f);
    sun->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
    // The lights stand at z = 100, 98 and so on down to 22, so the nearest is created last. Taking
    // them in creation order up to the limit would miss it.
    for (int i = 0; i < 40; ++i) light(LightType::Point, {0, 0, static_cast<float>(100 - i * 2)}, 1);
    QualitySettings::SetQualityLevel(0);
    CameraView v = Renderer::BuildView(*cam, 1280, 720);
    EXPECT_TRUE(v.hasSun);
    EXPECT_FLOAT_EQ(v.sunIntensity, 1.2f);
    ASSERT_EQ(static_cast<int>(v.pointLights.size()), QualitySettings::Current().maxPointLights);
    EXPECT_GE(v.pointLights.size(), 16u);
    EXPECT_FLOAT_EQ(v.pointLights.front().position.z, 22.0f);  // the nearest of the row
    // The level is shared by all tests in the process, so it is put back to 1.
    QualitySettings::SetQualityLevel(1);
}

TEST_F(RendererTest, EachObjectGetsTheNearestLightsThatReachIt) {
    Camera* cam = MakeCamera("Cam", 0, {0, 5, -20});
    MeshRenderer* nearBox = MakeBox({0, 0, 0});
    MeshRenderer* farBox = MakeBox({0, 0, 60});
    // Twelve lamps in a row along x from the near box outwards, reach 15 m.
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("lamp");
        // The lamps stand at x = 1, 2.5, 4 and so on up to 17.5. The box's bounding radius is
        // about 0.87, so a lamp reaches it from up to 15.87 away: the tenth at 14.5 does, the
        // eleventh at 16 does not.
        go->transform()->SetPosition({static_cast<float>(i) * 1.5f + 1.0f, 0, 0});
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 15;
    }
    CameraView v = Renderer::BuildView(*cam, 1280, 720);
    const DrawItem* nearItem = nullptr;
    const DrawItem* farItem = nullptr;
    for (const DrawItem& it : v.opaque) {
        if (it.mesh == nearBox->mesh.get()) nearItem = &it;
        if (it.mesh == farBox->mesh.get()) farItem = &it;
    }
    // The pointers stay null if a box was culled, so both are checked before use.
    ASSERT_NE(nearItem, nullptr);
    ASSERT_NE(farItem, nullptr);
    EXPECT_EQ(farItem->lightCount, 0);  // nothing reaches 60 m out
    // Ten lamps reach the near box; it takes the nearest, up to the cap, nearest first.
    ASSERT_EQ(nearItem->lightCount, kMaxLightsPerObject);
    // Starting below zero lets the first distance pass the strictly rising check.
    float last = -1;
    for (int i = 0; i < nearItem->lightCount; ++i) {
        // The item stores indices into the view's pointLights, not lights of its own, so they are
        // meaningful only together with that view.
        float d = Vector3::Distance(v.pointLights[nearItem->lights[static_cast<size_t>(i)]].position, {0, 0, 0});
        EXPECT_GT(d, last);
        // Reach is measured to the surface of the bounding sphere, not to the centre of the box.
        EXPECT_LT(d - nearItem->boundsRadius, 15.0f);
        last = d;
    }
}

TEST_F(RendererTest, ShadowCastersIncludeWhatIsOutOfViewOnHighOnly) {
    Camera* cam = MakeCamera("Cam", 0, {0, 2, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 0, 0});
    // The light's type is not set, so this relies on a default Light acting as the sun.
    sun->AddComponent<Light>();
    MakeBox({0, 0, 10});                         // ahead
    MeshRenderer* behind = MakeBox({0, 0, -6});  // behind the camera, near enough to shade ahead
    MakeBox({0, 0, -400});                       // far away behind
    QualitySettings::SetQualityLevel(4);
    CameraView high = Renderer::BuildView(*cam, 1280, 720);
    // The scene is the same for both views, so any difference between them comes from the level
    // alone.
    QualitySettings::SetQualityLevel(1);
    CameraView medium = Renderer::BuildView(*cam, 1280, 720);
    EXPECT_EQ(high.opaque.size(), 1u);
    // The box ahead and the one 6 m behind are casters, while the one 400 m behind is too far
    // away. The visible list above holds just the box ahead.
    ASSERT_EQ(high.shadowCasters.size(), 2u);
    bool hasBehind = false;
    for (const DrawItem& it : high.shadowCasters) hasBehind = hasBehind || it.mesh == behind->mesh.get();
    EXPECT_TRUE(hasBehind);
    EXPECT_TRUE(medium.shadowCasters.empty());
}

TEST(QualitySettingsTest, LevelsClampToTheNearestPreset) {
    struct Case {
        int asked, level;
    };
    // The presets are 0, 1 and 4. A request of 2 is closer to 1 and a request of 3 closer to 4,
    // while -3 and 9 go to the ends.
    for (Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{4, 4}, Case{9, 4}}) {
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << "asked " << c.asked;
        EXPECT_EQ(QualitySettings::Current().level, c.level);
    }
    EXPECT_TRUE(QualitySettings::Preset(4).shadows);
    EXPECT_FALSE(QualitySettings::Preset(0).shadows);
    QualitySettings::SetQualityLevel(1);
}

TEST(MaterialTest, NamedPropertiesWithShaderDefaultsAndIndependentClones) {
    auto paint = Material::Create(ShaderKind::CarPaint, Color::Red());
    EXPECT_EQ(paint->GetColor("_Color"), Color::Red());
    // Nothing has set this property yet, so the value comes from the shader's defaults.
    EXPECT_FLOAT_EQ(paint->GetFloat("_RefIntensity"), 1.0f);
    paint->SetFloat("_RefIntensity", 0.02f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_RefIntensity"), 0.02f);

    auto tex = Texture::FromImage(Image::Create(4, 4));
    paint->SetTexture("_EnvSide", tex);
    paint->SetTextureOffset("_EnvSide", {0.25f, 0.5f});
    paint->SetTextureScale("_MainTex", {0.25f, 0.25f});
    EXPECT_EQ(paint->GetTexture("_EnvSide"), tex);
    EXPECT_EQ(paint->GetTextureOffset("_EnvSide"), Vector2(0.25f, 0.5f));
    EXPECT_EQ(paint->GetTextureScale("_MainTex"), Vector2(0.25f, 0.25f));
    // Setting a scale for a slot does not give it a texture.
    EXPECT_EQ(paint->GetTexture("_MainTex"), nullptr);
    paint->SetTexture("_EnvSide", nullptr);  // cleared, offset kept
    EXPECT_EQ(paint->GetTexture("_EnvSide"), nullptr);
    EXPECT_EQ(paint->GetTextureOffset("_EnvSide"), Vector2(0.25f, 0.5f));

    auto rim = Material::Create(ShaderKind::Rim);
    auto copy = rim->Clone();
    copy->SetFloat("_FrezPow", 0);
    // The clone was changed after copying, so the original must still read its default of 0.75.
    EXPECT_FLOAT_EQ(rim->GetFloat("_FrezPow"), 0.75f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_FrezPow"), 0.0f);
}

TEST(CameraTest, ReflectsItsFieldsAndProjectsAheadOfItself) {
    Engine engine;
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    GameObject::Create("Other")->AddComponent<Camera>();
    // Two cameras exist, and the tag decides which of them is the main one.
    EXPECT_EQ(Camera::Main(), cam);
    const TypeInfo::FieldInfo* fov = cam->Type().FindField("fieldOfView");
    ASSERT_NE(fov, nullptr);
    // The field is written through its reflection entry, then read directly to show that both
    // reach the same member.
    EXPECT_TRUE(fov->set(*cam, Value(35.0f)));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);

    go->transform()->SetPosition({0, 0, -5});
    // The camera is at z = -5 and the point at z = 5, straight ahead. That gives the middle of the
    // viewport, 0.5 on both axes, with the distance of 10 in z.
    Vector3 ahead = cam->WorldToViewportPoint({0, 0, 5}, 16.0f / 9.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    Vector3 right = cam->WorldToViewportPoint({1, 1, 5}, 16.0f / 9.0f);
    EXPECT_GT(right.x, 0.5f);  // +x is to the right on screen
    EXPECT_GT(right.y, 0.5f);  // +y is up
}

TEST_F(RendererTest, DrawsAndEmptiesTheOverlayEachFrame) {
    OverlayDrawList().AddQuad({0, 0}, {10, 10}, Color::White());
    engine.Frame(1 / 60.f);
    // One quad is two triangles.
    EXPECT_EQ(backend.lastOverlayTriangles, 2u);
    // The list has to be emptied by the frame, or this quad would be drawn again in the next one.
    EXPECT_TRUE(OverlayDrawList().Indices().empty());
}

}  // namespace
}  // namespace sl
