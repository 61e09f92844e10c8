#include "fx/mirror_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace sl {

void MirrorCamera::Follow(Camera& mirror, const Camera& main, float planeHeight) {
    const Transform* eye = main.transform();
    auto flip = [](Vector3 v) { return Vector3{v.x, -v.y, v.z}; };
    const Vector3 at = eye->position();
    // Mirroring would turn the frame inside out; looking along the mirrored view with the mirrored
    // up is a true rotation whose picture is the reflection with its sides swapped.
    mirror.transform()->SetPosition({at.x, 2 * planeHeight - at.y, at.z});
    mirror.transform()->SetRotation(Quaternion::LookRotation(flip(eye->forward()), flip(eye->up())));
    mirror.fieldOfView = main.fieldOfView;
    mirror.nearClipPlane = main.nearClipPlane;
    mirror.farClipPlane = main.farClipPlane;
}

void MirrorCamera::LateUpdate() {
    if (!mine_) mine_ = gameObject()->GetComponent<Camera>();
    // Looking the main camera up walks every camera of the scene; it is kept while it stays on.
    if (!main_ || !main_->Enabled() || main_.Get() == mine_.Get()) main_ = Camera::Main();
    if (!mine_ || !main_ || main_.Get() == mine_.Get()) return;
    Follow(*mine_, *main_, planeHeight);
}

SL_REGISTER(MirrorCamera)
void MirrorCamera::Reflect(ClassInfo<MirrorCamera>& c) {
    c.Name("MirrorCamera").Field("planeHeight", &MirrorCamera::planeHeight);
}

}  // namespace sl
