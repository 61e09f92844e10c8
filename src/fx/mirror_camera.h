#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class Camera;

// Keeps the camera on its object where the main camera's mirror image in a level floor at
// `planeHeight` stands, with the main camera's lens, so what it renders is the floor's reflection
// with left and right swapped (a floor's "_MirrorTex" swaps them back). It only moves the camera;
// how often the camera renders is up to a ReflectionCamLimiter beside it.
class MirrorCamera : public Component {
    SL_COMPONENT(MirrorCamera)
public:
    float planeHeight = 0;

    void LateUpdate() override;
    // Places `mirror` for `main` now.
    static void Follow(Camera& mirror, const Camera& main, float planeHeight);

private:
    Ref<Camera> mine_, main_;
};

}  // namespace sl
