/*
 * Tests that clips can drive the engine's own components by their reflected names. One clip on a
 * panel animates the panel and three children at once, is stepped to 0.75 s, and each field is
 * compared with its value at that time.
 */
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// Clips drive the real widgets, camera and sound of the game by their reflected names.
TEST(AnimationOnEngineFieldsTest, AnimatesWidgetsCameraAndSound) {
    Log::ClearSink();
    // Created before the objects and alive until the test ends, since it is what steps them.
    Engine engine;
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<RectTransform>();
    GameObject* bar = GameObject::Create("Bar", panel);
    auto* sprite = bar->AddComponent<Sprite>();
    auto* label = GameObject::Create("Title", panel)->AddComponent<Label>();
    GameObject* camObj = GameObject::Create("Cam", panel);
    auto* camera = camObj->AddComponent<Camera>();
    auto* sound = camObj->AddComponent<AudioSource>();

    // The builder returns an ordinary clip that already fades the panel's alpha, so more tracks
    // can be added and they all run on the same clock.
    AnimationClip clip = clips::FadePanel("Open", 1.0f);
    clip.Track("Bar", "Sprite.fillAmount").Key(0, 0.0f).Key(1, 1.0f);
    clip.Track("Bar", "Sprite.color.a").Key(0, 0.0f).Key(1, 1.0f);
    clip.Track("Title", "Label.color").Key(0, Color(1, 0, 0, 1)).Key(1, Color(0, 0, 1, 1));
    clip.Track("Cam", "Camera.fieldOfView").Key(0, 60.0f).Key(1, 40.0f);
    clip.Track("Cam", "AudioSource.pitch").Key(0, 1.0f).Key(1, 2.0f);
    // Step switches the bool at 0.5 s, so it is already true at 0.75 s.
    clip.Track("Cam", "AudioSource.mute").Interp(Interpolation::Step).Key(0, 0.0f).Key(0.5f, 1.0f);
    auto* anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(std::move(clip));
    anim->Play("Open");
    for (int i = 0; i < 45; ++i) engine.Frame(1.0f / 60);

    EXPECT_NEAR(panel->GetComponent<RectTransform>()->alpha, 0.75f, 1e-3f);
    EXPECT_NEAR(sprite->fillAmount, 0.75f, 1e-3f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(label->color.r, 0.25f, 1e-3f);
    EXPECT_NEAR(label->color.b, 0.75f, 1e-3f);
    // Three quarters of the way from 60 down to 40 is 45.
    EXPECT_NEAR(camera->fieldOfView, 45.0f, 1e-2f);
    EXPECT_NEAR(sound->pitch, 1.75f, 1e-3f);
    EXPECT_TRUE(sound->mute);
    // A track that cannot be applied logs a warning, so the log must hold neither phrase.
    EXPECT_FALSE(Log::Contains("cannot animate"));
    EXPECT_FALSE(Log::Contains("animation on"));
}

}  // namespace
}  // namespace sl
