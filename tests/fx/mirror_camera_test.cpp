#include "fx/mirror_camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// What the mirrored camera sees at a screen point is what lies beyond the floor there: a point's
// mirror image in the floor shows in the main view where the mirror camera shows the point, with
// left and right swapped; and a point on the floor shows at the same place in both.
TEST(MirrorCamera, ShowsTheReflectionWithItsSidesSwapped) {
    Engine engine;
    const float floor = 0.14f;
    GameObject* mainObj = GameObject::Create("Main Camera");
    mainObj->transform()->SetPosition({-4.6f, 2.05f, 4.9f});
    mainObj->transform()->SetRotation(Quaternion::LookRotation(Vector3{5.5f, -1.2f, -3.75f}));
    auto* main = mainObj->AddComponent<Camera>();
    main->fieldOfView = 48;
    auto* mirror = GameObject::Create("Mirror")->AddComponent<Camera>();
    MirrorCamera::Follow(*mirror, *main, floor);
    EXPECT_FLOAT_EQ(mirror->fieldOfView, 48);
    const float aspect = 16.0f / 9.0f;
    for (Vector3 p : {Vector3{0, 1.2f, 0}, Vector3{1.5f, 0.4f, -1}, Vector3{-2, floor, 1}, Vector3{3, 2.5f, -4}}) {
        const Vector3 image{p.x, 2 * floor - p.y, p.z};
        const Vector3 inMain = main->WorldToViewportPoint(image, aspect);
        const Vector3 inMirror = mirror->WorldToViewportPoint(p, aspect);
        EXPECT_NEAR(inMirror.x, 1 - inMain.x, 1e-4f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(inMirror.y, inMain.y, 1e-4f);
        EXPECT_NEAR(inMirror.z, inMain.z, 1e-3f) << "as far away";
    }
}

}  // namespace
}  // namespace sl
