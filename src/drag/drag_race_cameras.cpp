#include "drag/drag_race_builders.h"
#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace sl::dragrig {
namespace {

AnimationClip Pose(const std::string& name, float seconds, Vector3 p0, Vector3 e0, Vector3 p1, Vector3 e1,
                   WrapMode wrap = WrapMode::Once) {
    AnimationClip c = clips::CameraMove(name, p0, e0, p1, e1, seconds);
    c.wrapMode = wrap;
    return c;
}

void AddCameraClips(Animation* anim, float laneX) {
    // Shot one sweeps low across the front of both cars; shot two looks along the player's flank.
    // It runs at quarter speed while the cars roll up to the line, keeping about eight metres ahead of them.
    anim->AddClip(Pose("CutSceneCam1", 1.0f, {5.5f, 0.7f, -5}, {3, 212, 0}, {-4.5f, 1.1f, 6.5f}, {5, 152, 0}));
    anim->AddClip(
        Pose("CutSceneCam2", 1.0f, {-laneX - 4.5f, 1.2f, -3}, {3, 62, 0}, {-laneX - 3.5f, 1.6f, -7}, {6, 38, 0}));
    AnimationClip idle("RaceCamIdle", 4.0f, WrapMode::Loop);
    idle.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{0, 3.4f, -11.5f})
        .Key(2, Vector3{0.4f, 3.2f, -11.0f})
        .Key(4, Vector3{0, 3.4f, -11.5f});
    idle.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{11, 0, 0})
        .Key(2, Vector3{10, -1.5f, 0})
        .Key(4, Vector3{11, 0, 0});
    anim->AddClip(std::move(idle));
    anim->AddClip(Pose("CamLookAt", 1.0f, {0, 3.4f, -11.5f}, {11, 0, 0}, {-laneX, 2.3f, -6.5f}, {8, 0, 0}));
    // After the launch the camera hangs from the car's pivot; these poses are in the pivot's space.
    // Settles high enough behind the car to see the road and the rival ahead over its roof.
    anim->AddClip(Pose("CamToCar", 1.0f, {0, 1.1f, -6.5f}, {8, 0, 0}, {0, 1.45f, -6.4f}, {7, 0, 0}));
    anim->AddClip(Pose("CamOnEnemy", 1.0f, {0, 0.95f, -5.4f}, {6, 0, 0}, {-1.6f, 1.5f, -4.2f}, {9, 28, 0}));
    AnimationClip fov("CamStartFOV", 0.5f);
    fov.Track("", "Camera.fieldOfView", Interpolation::Smooth).Key(0, 60.0f).Key(0.12f, 53.0f).Key(0.5f, 60.0f);
    anim->AddClip(std::move(fov));
}

}  // namespace

// The pivot the chase camera hangs from after the launch, with a slow sway and the kick of a gear change.
void BuildCamPivot(DragRace& r) {
    GameObject* pivot = GameObject::Create("CamPivot");
    pivot->SetTag("CamPivot");
    auto* anim = pivot->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip sway("CamSway", 3.0f, WrapMode::Loop);
    sway.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(1.5f, Vector3{0.4f, 0.6f, 0.5f})
        .Key(3, Vector3{0, 0, 0});
    anim->AddClip(std::move(sway));
    // A quick nod of the chase camera.
    AnimationClip kick("CamKick", 0.35f);
    kick.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.08f, Vector3{-1.8f, 0, 0})
        .Key(0.35f, Vector3{0, 0, 0});
    anim->AddClip(std::move(kick));
    auto* swing = pivot->AddComponent<AnimSpeed>();
    swing->Anim = "CamSway";
    swing->SetEnabled(false);
    r.camPivot = pivot;
}

void BuildCameras(DragRace& r, const DragStripPlan& strip) {
    r.mainCamera = GameObject::Create("Main Camera");
    r.mainCamera->SetTag("MainCamera");
    r.mainCamera->transform()->SetPosition({0, 3.4f, -11.5f});
    auto* cam = r.mainCamera->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = strip.sky;
    cam->farClipPlane = 1500;
    r.mainCamera->AddComponent<AudioListener>();
    r.mainCamera->AddComponent<AudioSource>();
    auto* camAnim = r.mainCamera->AddComponent<Animation>();
    camAnim->playAutomatically = false;
    AddCameraClips(camAnim, strip.laneX);

    r.finishCamera = GameObject::Create("FinishCam");
    r.finishCamera->SetActive(false);
    r.finishCamera->transform()->SetPosition({9, 2.2f, strip.finishZ + 7});
    r.finishCamera->transform()->LookAt({0, 0.8f, strip.finishZ - 12});
    auto* finishCam = r.finishCamera->AddComponent<Camera>();
    finishCam->depth = 1;
    finishCam->backgroundColor = strip.sky;
    finishCam->farClipPlane = 1500;
}

}  // namespace sl::dragrig
