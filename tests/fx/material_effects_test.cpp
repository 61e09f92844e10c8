/*
 * Drives four material and camera components by hand and checks the values they leave on a
 * material or a camera. The tests write Time::time or Time::deltaTime themselves and then call
 * LateUpdate, FixedUpdate or Update directly, so each result follows from known numbers and not
 * from engine frames. The clock is global state, which is why the fixture resets it around each
 * test.
 */
#include "fx/material_effects.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace sl {
namespace {

class MaterialEffectsTest : public ::testing::Test {
protected:
    // Time is static and the tests overwrite it, so it is reset on the way in and on the way out;
    // otherwise one test's clock would leak into the next.
    MaterialEffectsTest() { Time::Reset(); }
    ~MaterialEffectsTest() override { Time::Reset(); }
    Engine engine;
    std::shared_ptr<Material> material = Material::Create();
};

TEST_F(MaterialEffectsTest, ScrollingOffsetGrowsWithTime) {
    auto* uvs = GameObject::Create("Sign")->AddComponent<AnimatedUVs>();
    uvs->material = material;
    uvs->uvAnimationRate = {0.5f, -0.25f};
    uvs->textureName = "_MainTex";
    Time::deltaTime = 0.1f;
    // Eight steps of 0.1 s make 0.8 s: 0.5 × 0.8 = 0.4 across and -0.25 × 0.8 = -0.2 down. The
    // component's own offset and the material's must agree.
    for (int i = 0; i < 8; ++i) uvs->LateUpdate();
    EXPECT_FLOAT_EQ(uvs->uvOffset.x, 0.4f);
    EXPECT_FLOAT_EQ(uvs->uvOffset.y, -0.2f);
    EXPECT_FLOAT_EQ(material->GetTextureOffset("_MainTex").x, 0.4f);
    EXPECT_FLOAT_EQ(material->GetTextureOffset("_MainTex").y, -0.2f);
}

// The default sheet: 4 × 4 frames at 30 a second, from the top-left, wrapping after frame 15.
TEST_F(MaterialEffectsTest, SpriteSheetFrameAtAKnownTime) {
    auto* sheet = GameObject::Create("Flames")->AddComponent<UVAnimation>();
    sheet->mat = material;
    struct Case {
        float t;
        int frame;
        float x, y;
    };
    // The frame is the whole part of t × 30, modulo 16: 0.033 s gives 0.99, still frame 0, and
    // 0.034 s gives 1.02, frame 1. At 2 s, 60 modulo 16 is 12, the first column of the bottom row,
    // so the offset is (0, 0). Frame 5 is column 1 of the second row: x = 0.25, y = 0.75 - 0.25 =
    // 0.5. Times at half frames keep clear of rounding at a frame's edge.
    for (Case c : {Case{0.0f, 0, 0.0f, 0.75f}, Case{0.033f, 0, 0.0f, 0.75f}, Case{0.034f, 1, 0.25f, 0.75f},
                   Case{5.5f / 30, 5, 0.25f, 0.5f}, Case{15.5f / 30, 15, 0.75f, 0.0f}, Case{16.5f / 30, 0, 0.0f, 0.75f},
                   Case{2.0f, 12, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.t);
        Time::time = c.t;
        sheet->LateUpdate();
        EXPECT_EQ(sheet->index_, c.frame);
        EXPECT_FLOAT_EQ(material->GetTextureOffset("_MainTex").x, c.x);
        EXPECT_FLOAT_EQ(material->GetTextureOffset("_MainTex").y, c.y);
        EXPECT_FLOAT_EQ(material->GetTextureScale("_MainTex").x, 0.25f);
        EXPECT_FLOAT_EQ(material->GetTextureScale("_MainTex").y, 0.25f);
    }
}

TEST_F(MaterialEffectsTest, CarPaintGetsTheSharpCubeAtRestAndTheMovingStripsWhenMoving) {
    auto* env = GameObject::Create("Car")->AddComponent<ScrollCarEnv>();
    env->CarBody = material;
    env->Miami_Cube = Texture::RenderTarget(4, 4);
    env->Miami_Blur = Texture::RenderTarget(2, 2);
    env->SideTex = Texture::RenderTarget(8, 2);
    env->TopTex = Texture::RenderTarget(2, 8);
    env->speed = 2;
    env->flipDirection = true;
    env->Start();
    EXPECT_EQ(material->GetTexture("_Cube"), env->Miami_Cube);
    Time::deltaTime = 0.02f;
    env->FixedUpdate();  // not moving: nothing changes
    EXPECT_EQ(material->GetTexture("_EnvSide"), nullptr);
    env->isMove = true;
    for (int i = 0; i < 5; ++i) env->FixedUpdate();
    EXPECT_EQ(material->GetTexture("_Cube"), env->Miami_Blur);
    EXPECT_EQ(material->GetTexture("_EnvSide"), env->SideTex);
    EXPECT_EQ(material->GetTexture("_EnvTop"), env->TopTex);
    // Five moving steps of 0.02 s at speed 2 add up to 0.2, and flipDirection makes it negative.
    // The step taken at rest adds nothing, or this would be -0.24.
    EXPECT_FLOAT_EQ(env->timer, -0.2f);
    EXPECT_FLOAT_EQ(material->GetFloat("_EnvTimer"), -0.2f);
    env->NoTex();
    EXPECT_EQ(material->GetTexture("_EnvSide"), nullptr);
    EXPECT_EQ(material->GetTexture("_EnvTop"), nullptr);
}

// At 5 renders a second the camera is switched on at 0, 0.2, 0.4 ... and off after each frame.
TEST_F(MaterialEffectsTest, ReflectionCameraRendersOnlyOnItsSchedule) {
    GameObject* obj = GameObject::Create("FloorMirror");
    auto* cam = obj->AddComponent<Camera>();
    auto* limiter = obj->AddComponent<ReflectionCamLimiter>();
    limiter->Start();
    EXPECT_EQ(limiter->renderCam.Get(), cam);
    std::vector<int> renderedAt;
    for (int frame = 0; frame <= 60; ++frame) {  // one second at 60 frames a second
        Time::time = static_cast<float>(frame) / 60.0f;
        // Frame 0 skips Update, so it shows the state that Start leaves: the camera is on and the
        // first picture comes at once.
        if (frame > 0) limiter->Update();
        if (cam->Enabled()) {
            renderedAt.push_back(frame);
            // No real rendering happens here, so the test makes the call that follows a camera's
            // render; it switches the camera off until the next due time.
            limiter->OnPostRender();
        }
        EXPECT_FALSE(cam->Enabled());
    }
    // 0.2 s is 12 frames at 60 a second, and the 61 frames counted include both ends, hence six
    // renders.
    EXPECT_EQ(renderedAt, (std::vector<int>{0, 12, 24, 36, 48, 60}));
}

}  // namespace
}  // namespace sl
