#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sl {

class Camera;
class Material;
class Texture;

// Scrolls one texture of a material: road markings, neon signs, glow strips.
class AnimatedUVs : public Component {
    SL_COMPONENT(AnimatedUVs)
public:
    std::shared_ptr<Material> material;
    Vector2 uvAnimationRate{1, 0};  // offset change per second
    std::string textureName = "Albedo";
    Vector2 uvOffset{0, 0};

    void LateUpdate() override;
};

// Steps a sprite-sheet texture ("_MainTex") through its frames, row by row from the top.
class UVAnimation : public Component {
    SL_COMPONENT(UVAnimation)
public:
    int uvTileY = 4, uvTileX = 4;
    int fps = 30;
    int index_ = 0;
    Vector2 size{}, offset{};
    std::shared_ptr<Material> mat;

    void LateUpdate() override;
    // The frame, its size and offset at `t` seconds.
    void ShowFrameAt(float t);
};

// Feeds a moving environment reflection to a car's paint: the sharp cube map at rest, and the side
// and top strips with the blurred cube map scrolling while `isMove`.
class ScrollCarEnv : public Component {
    SL_COMPONENT(ScrollCarEnv)
public:
    bool flipDirection = false;
    float speed = 0;
    float timer = 0;
    bool isMove = false;
    std::shared_ptr<Material> CarBody;
    std::shared_ptr<Texture> SideTex, TopTex;
    std::shared_ptr<Texture> Miami_Cube, Miami_Blur;
    bool once = false;

    void Start() override;
    void FixedUpdate() override;
    void NoTex();
};

// Lets a reflection camera render only `FPS` times a second: one frame each time, then it rests.
class ReflectionCamLimiter : public Component {
    SL_COMPONENT(ReflectionCamLimiter)
public:
    float FPS = 5;
    Ref<Camera> renderCam;

    void Start() override;
    void Update() override;
    void OnPostRender() override;
    void OnDestroy() override;
    void Render();

private:
    float next_ = 0;
    bool running_ = false;
};

}  // namespace sl
