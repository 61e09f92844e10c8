/*
 * Drives materials and a camera from the game clock: texture offsets that scroll or step through a
 * sheet, a car's environment maps, and a reflection camera held to a set rate. The texture effects
 * write to their material each time they run, while the camera limiter switches its camera on when
 * a picture is due and off again once it has rendered.
 */
#include "fx/material_effects.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

#include <cmath>

namespace sl {

void AnimatedUVs::LateUpdate() {
    // Adds up frame by frame, so changing the rate alters the speed from here on without a jump.
    uvOffset = uvOffset + uvAnimationRate * Time::deltaTime;
    if (material) material->SetTextureOffset(textureName, uvOffset);
}

void UVAnimation::ShowFrameAt(float t) {
    const int frames = uvTileX * uvTileY;
    // Keeps the remainder below from dividing by zero.
    if (frames <= 0) return;
    // On a 4 by 4 sheet at 12 fps, t = 0.5 gives frame 6, in column 2 of row 1. Its offset is
    // (0.5, 0.5), because rows count down from the top while v counts up.
    index_ = static_cast<int>(std::trunc(t * static_cast<float>(fps))) % frames;
    size = Vector2{1.0f / static_cast<float>(uvTileY), 1.0f / static_cast<float>(uvTileX)};
    offset = Vector2{size.x * static_cast<float>(index_ % uvTileX),
                     1.0f - size.y - size.y * static_cast<float>(index_ / uvTileX)};
    // The index, size and offset are still worked out when there is no material to show them.
    if (!mat) return;
    mat->SetTextureOffset("_MainTex", offset);
    mat->SetTextureScale("_MainTex", size);
}

void UVAnimation::LateUpdate() { ShowFrameAt(Time::time); }

void ScrollCarEnv::Start() {
    if (CarBody) CarBody->SetTexture("_Cube", Miami_Cube);
}

void ScrollCarEnv::FixedUpdate() {
    if (!isMove || !CarBody) return;
    // The moving textures are bound on the first moving step only; after that just the timer
    // changes.
    if (!once) {
        CarBody->SetTexture("_EnvSide", SideTex);
        CarBody->SetTexture("_EnvTop", TopTex);
        CarBody->SetTexture("_Cube", Miami_Blur);
        once = true;
    }
    // Flipping the direction runs the timer backwards from its present value, so the scroll turns
    // round without a jump.
    timer += Time::deltaTime * speed * (flipDirection ? -1.0f : 1.0f);
    CarBody->SetFloat("_EnvTimer", timer);
}

// Leaves `once` and the cube map alone, so after the first moving step the side and top textures
// stay off.
void ScrollCarEnv::NoTex() {
    if (!CarBody) return;
    CarBody->SetTexture("_EnvSide", nullptr);
    CarBody->SetTexture("_EnvTop", nullptr);
}

void ReflectionCamLimiter::Start() {
    renderCam = gameObject()->GetComponent<Camera>();
    running_ = true;
    Render();
    // The first picture is asked for at once, and the next falls due one period later.
    next_ = Time::time + (FPS > 0 ? 1.0f / FPS : 0.0f);
}

void ReflectionCamLimiter::Update() {
    // With a rate of zero or less only the picture from Start, or a direct call to Render, is
    // made.
    if (!running_ || FPS <= 0) return;
    const float period = 1.0f / FPS;
    if (Time::time + 1e-6f < next_) return;
    // One picture covers all the periods that have passed. At 10 FPS, due at 1.0 but reached at
    // 1.25, it renders once and next_ moves on to 1.3, which keeps the rhythm without a burst to
    // catch up.
    Render();
    while (next_ <= Time::time + 1e-6f) next_ += period;
}

// Only switches the camera on; the picture is made in the engine's own render pass, and
// OnPostRender then switches it off.
void ReflectionCamLimiter::Render() {
    if (renderCam) renderCam->SetEnabled(true);
}

void ReflectionCamLimiter::OnPostRender() {
    if (renderCam) renderCam->SetEnabled(false);
}

void ReflectionCamLimiter::OnDestroy() { running_ = false; }

SL_REGISTER(AnimatedUVs)
void AnimatedUVs::Reflect(ClassInfo<AnimatedUVs>& c) {
    c.Name("AnimatedUVs")
        .Field("uvAnimationRate", &AnimatedUVs::uvAnimationRate)
        .Field("textureName", &AnimatedUVs::textureName)
        .Field("uvOffset", &AnimatedUVs::uvOffset);
}

SL_REGISTER(UVAnimation)
void UVAnimation::Reflect(ClassInfo<UVAnimation>& c) {
    c.Name("UVAnimation")
        .Field("uvTileY", &UVAnimation::uvTileY)
        .Field("uvTileX", &UVAnimation::uvTileX)
        .Field("fps", &UVAnimation::fps)
        .Field("index_", &UVAnimation::index_)
        .Field("size", &UVAnimation::size)
        .Field("offset", &UVAnimation::offset);
}

SL_REGISTER(ScrollCarEnv)
void ScrollCarEnv::Reflect(ClassInfo<ScrollCarEnv>& c) {
    c.Name("ScrollCarEnv")
        .Field("flipDirection", &ScrollCarEnv::flipDirection)
        .Field("speed", &ScrollCarEnv::speed)
        .Field("timer", &ScrollCarEnv::timer)
        .Field("isMove", &ScrollCarEnv::isMove)
        .Field("once", &ScrollCarEnv::once)
        .Message("NoTex", &ScrollCarEnv::NoTex);
}

SL_REGISTER(ReflectionCamLimiter)
void ReflectionCamLimiter::Reflect(ClassInfo<ReflectionCamLimiter>& c) {
    c.Name("ReflectionCamLimiter")
        .Field("FPS", &ReflectionCamLimiter::FPS)
        .Field("renderCam", &ReflectionCamLimiter::renderCam)
        .Message("Render", &ReflectionCamLimiter::Render);
}

}  // namespace sl
