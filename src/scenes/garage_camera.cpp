// The garage's camera: the overview over the main menu, the orbit about the car, and the authored
// moves to the paint bay, the parts, the upgrades and the new-car reveal.
#include "scenes/garage_camera.h"

#include "fx/rotate_cam.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

#include <cmath>

namespace sl::garagecam {
namespace {

// A camera pose: where it stands and what it looks at.
struct Shot {
    Vector3 position;
    Vector3 look = kTarget;
};

Vector3 EulerOf(const Shot& s) { return Quaternion::LookRotation(s.look - s.position).EulerAngles(); }

// The overview: from the front left, looking a little past the car so that it stands right of the
// menus.
const Shot kOverview{{-4.6f, 2.05f, 4.9f}, {0.9f, 0.85f, 1.15f}};

// Where the orbit camera starts: the overview's angle, looking straight at the car from the same
// distance. Every close-up starts here, as the orbit leaves the camera there.
Shot Home() {
    Quaternion r = Quaternion::LookRotation(kOverview.look - kOverview.position);
    float distance = Vector3::Distance(kOverview.position, kTarget);
    return {kTarget - r * Vector3::Forward() * distance, kTarget};
}

// Around the car rather than through it: the yaw, radius and height about the target are eased
// from one pose to the other, and so is the point looked at.
AnimationClip ArcMove(const std::string& name, const Shot& from, const Shot& to, float seconds, float fovTo = 0) {
    auto polar = [](Vector3 p) {
        Vector3 d = p - kTarget;
        return Vector3{std::atan2(d.x, d.z), std::sqrt(d.x * d.x + d.z * d.z), p.y};
    };
    Vector3 a = polar(from.position), b = polar(to.position);
    float turn = b.x - a.x;
    if (turn > kPi) turn -= 2 * kPi;
    if (turn < -kPi) turn += 2 * kPi;
    constexpr int kKeys = 10;
    std::vector<Shot> path;
    for (int k = 0; k <= kKeys; ++k) {
        float e = static_cast<float>(k) / kKeys;
        e = e * e * (3 - 2 * e);
        float yaw = a.x + turn * e, radius = a.y + (b.y - a.y) * e, height = a.z + (b.z - a.z) * e;
        path.push_back({{kTarget.x + std::sin(yaw) * radius, height, kTarget.z + std::cos(yaw) * radius},
                        from.look + (to.look - from.look) * e});
    }
    // One track at a time: a clip's tracks live in a list that grows as tracks are added.
    AnimationClip clip(name, seconds);
    auto key = [&](size_t k) { return seconds * static_cast<float>(k) / kKeys; };
    AnimationTrack& pos = clip.Track("", "Transform.localPosition", Interpolation::Linear);
    for (size_t k = 0; k < path.size(); ++k) pos.Key(key(k), path[k].position);
    AnimationTrack& rot = clip.Track("", "Transform.localRotation", Interpolation::Linear);
    for (size_t k = 0; k < path.size(); ++k) rot.Key(key(k), EulerOf(path[k]));
    if (fovTo > 0) clip.Track("", "Camera.fieldOfView", Interpolation::Smooth).Key(0, kGarageFov).Key(seconds, fovTo);
    return clip;
}

void AddGarageClips(Animation* anim) {
    const Shot home = Home();
    // The close-up always lands at the garage field of view, even from a reveal shot's narrower one.
    anim->AddClip(ArcMove("CamToCar", kOverview, home, 1.0f, kGarageFov));
    // Customization close-ups, each from where the orbit camera rests.
    struct Move {
        const char* name;
        Shot to;
    };
    const Move moves[] = {
        {"CamToPaint", {{-3.2f, 1.35f, -3.9f}, {0, 0.6f, 0}}},
        {"CamToRimPaint", {{-2.6f, 0.55f, 2.8f}, {-0.8f, 0.35f, 1.35f}}},
        {"CamToBodyPaint", {{-4.2f, 2.3f, 2.2f}, {0, 0.6f, 0}}},
        {"CamToMods", {{3.9f, 1.4f, 3.8f}, {0, 0.6f, 0}}},
        {"CamToRimMods", {{2.6f, 0.55f, 2.6f}, {0.8f, 0.35f, 1.35f}}},
        {"CamToHoodMods", {{0.6f, 2.4f, 4.4f}, {0, 0.8f, 0.9f}}},
        {"CamToHeadlightMods", {{1.3f, 0.75f, 4.3f}, {0, 0.7f, 1.9f}}},
        {"CamToScoopMods", {{-1.4f, 3.3f, 3.2f}, {0, 1.2f, -0.1f}}},
        {"CamToSpoilerMods", {{-2.4f, 2.2f, -4.4f}, {0, 0.95f, -1.7f}}},
        {"CamToRSpoilerMods", {{1.8f, 3.1f, -3.8f}, {0, 1.25f, -0.9f}}},
        {"CamToBodyKitMods", {{-5.0f, 0.7f, 0.4f}, {0, 0.45f, 0}}},
        {"CamToUpgrades", {{4.1f, 1.7f, -3.6f}, {0, 0.55f, -0.6f}}},
    };
    for (const Move& m : moves) anim->AddClip(ArcMove(m.name, home, m.to, 0.9f));
    anim->AddClip(clips::FieldOfView("CamFOV_Garage", kGarageFov, kGarageFov, 0.4f));
    // The reveal: low past the nose, along the flank, the wheel, over the tail, and home.
    const Shot reveal[][2] = {
        {{{-1.2f, 0.4f, 5.6f}, {0, 0.55f, 0.3f}}, {{1.4f, 0.45f, 4.8f}, {0, 0.55f, 0.3f}}},
        {{{-4.4f, 0.9f, 2.6f}, {0, 0.6f, 0.8f}}, {{-4.4f, 0.9f, -2.4f}, {0, 0.6f, -0.8f}}},
        {{{2.4f, 0.45f, 2.3f}, {0.9f, 0.35f, 1.35f}}, {{2.9f, 0.6f, 0.6f}, {0.9f, 0.35f, 1.2f}}},
        {{{-1.0f, 3.6f, -4.2f}, {0, 0.8f, -0.5f}}, {{2.5f, 3.0f, -3.6f}, {0, 0.8f, 0}}},
        {{{3.8f, 0.8f, -3.2f}, {0, 0.6f, 0}}, home},
    };
    for (size_t i = 0; i < RevealShots().size(); ++i)
        anim->AddClip(
            ArcMove(RevealShots()[i], reveal[i][0], reveal[i][1], i == 4 ? 3.2f : 2.6f, i == 4 ? kGarageFov : 42));
}

}  // namespace

const std::vector<std::string>& RevealShots() {
    static const std::vector<std::string> shots = {"RevealShot1", "RevealShot2", "RevealShot3", "RevealShot4",
                                                   "RevealShot5"};
    return shots;
}

GameObject* BuildGarageCamera(GameObject* target) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition(kOverview.position);
    camera->transform()->SetRotation(Quaternion::LookRotation(kOverview.look - kOverview.position));
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = kGarageFov;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 120;
    cam->backgroundColor = Color(0.02f, 0.022f, 0.03f);
    camera->AddComponent<AudioListener>();
    auto* anim = camera->AddComponent<Animation>();
    anim->playAutomatically = false;
    AddGarageClips(anim);
    auto* orbit = camera->AddComponent<RotateCam>();
    orbit->target = target->transform();
    orbit->xSpeed = 40;
    orbit->ySpeed = 25;
    orbit->yMinLimit = 2;
    orbit->yMaxLimit = 40;
    orbit->zoomDampening = 6;
    return camera;
}

}  // namespace sl::garagecam
