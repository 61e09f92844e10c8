/*
 * Runs the opening of a race as a chain of sequences. The cut-scene ends in EndCutScene, whether
 * it runs out or is skipped; that starts the countdown, whose zero calls AutoLaunch to start the
 * timer, enable both cars and move the camera. The tutorial cuts across this chain by setting the
 * time scale to 0, and PassTut sets it going again page by page. FixedUpdate separately turns the
 * camera to a leading rival, sharing fillCheck with the launch camera.
 */
#include "drag/starter.h"

#include "core/profile_keys.h"
#include "fx/anim_speed.h"
#include "fx/clip_control.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/sprite.h"
#include "track/race_timer.h"

namespace sl {
namespace {

// Null when no object has the tag or it has no AudioSource, so callers test the result before use.
AudioSource* AudioOfTag(const char* tag) {
    GameObject* o = FindWithTag(tag);
    return o ? o->GetComponent<AudioSource>() : nullptr;
}

void EnableAnimSpeed(const Ref<GameObject>& obj) {
    if (!obj) return;
    if (auto* a = obj->GetComponent<AnimSpeed>()) a->SetEnabled(true);
}

void SendTo(const Ref<GameObject>& obj, const char* message) {
    if (obj) obj->SendMessage(message);
}

}  // namespace

void Starter::Start() {
    // These lookups overwrite whatever the reflected fields held, so the tags decide which objects
    // are used.
    Player = FindWithTag("Player");
    PlayerCarEntry = FindWithTag("PlayerCarEntry");
    EnemyCarEntry = FindWithTag("EnemyCarEntry");
    CamTarget = FindWithTag("CameraTarget");
    CamPivot = FindWithTag("CamPivot");
    Enemy = FindWithTag("Enemy");
    EngineAudio = AudioOfTag("EngineAudio");
    EnemyEngineAudio = AudioOfTag("EnemyAudio");
}

GameObject* Starter::MainCamera() const { return fx::MainCameraObject(); }

void Starter::StartAnim() {
    // Raised before the sequence begins, because SkipCutScene does nothing without it.
    cutSceneRunning_ = true;
    StartSequence("CutScene", CutScene());
    // A player who has seen a race through may skip the shots.
    if (ProfileStore::GetString(keys::kRaceFinished) == keys::kYes) fx::SetActive(SkipButton, true);
}

Sequence Starter::CutScene() {
    EnableAnimSpeed(PlayerCarEntry);
    EnableAnimSpeed(EnemyCarEntry);
    fx::PlayClip(gameObject(), "CutSceneCam1", 0.25f);
    // The factor must stay the inverse of the clip's speed: at 0.25 a 2 s clip takes 8 s. The
    // second shot, at 0.5, waits twice its length for the same reason.
    co_await Wait(4.0f * fx::ClipLength(gameObject(), "CutSceneCam1"));
    fx::PlayClip(gameObject(), "CutSceneCam2", 0.5f);
    co_await Wait(2.0f * fx::ClipLength(gameObject(), "CutSceneCam2"));
    EndCutScene();
}

// The cars stand where their roll-in ends: its clip at its last frame, the entry's own start undone.
void Starter::FinishRollIn(const Ref<GameObject>& entry) {
    auto* speed = entry ? entry->GetComponent<AnimSpeed>() : nullptr;
    if (!speed || speed->Anim.empty()) return;
    // The entry's own sequence is stopped first, so that it cannot start the roll-in again after
    // the clip has been set to its end.
    speed->StopSequence("Entry");
    fx::PlayClip(entry.Get(), speed->Anim, 1.0f);
    fx::SetClipTime(entry.Get(), speed->Anim, 1.0f, 1.0f);
    // Poses the car at the time just set, without waiting for the next animation update.
    if (auto* anim = entry->GetComponent<Animation>()) anim->Sample();
}

void Starter::SkipCutScene() {
    // A second press, or one after the shots have ended, must do nothing: EndCutScene would start
    // another countdown.
    if (!cutSceneRunning_) return;
    // Left running, the sequence would reach its own EndCutScene later and start the countdown
    // twice.
    StopSequence("CutScene");
    FinishRollIn(PlayerCarEntry);
    FinishRollIn(EnemyCarEntry);
    EndCutScene();
}

// The common end of the watched and the skipped cut-scene, so anything the race needs from here on
// belongs in it. Clearing the flag first closes the way to a further skip.
void Starter::EndCutScene() {
    cutSceneRunning_ = false;
    fx::SetActive(SkipButton, false);
    fx::PlayClip(gameObject(), "RaceCamIdle");
    if (EngineAudio) EngineAudio->mute = false;
    if (EnemyEngineAudio) EnemyEngineAudio->mute = false;
    for (auto& ui : UIContents) fx::SetActive(ui, true);
    StartSequence("Countdown", Countdown());
}

Sequence Starter::Countdown() {
    co_await Wait(1.3f);
    // The page stops time; the count below is set up at once and then waits, frozen, behind it.
    if (!NoTutorial && !ProfileStore::HasKey(keys::kShowTut)) ShowTutorialPage();
    // With countMax at 3 the loop runs for 3, 2, 1 and 0, a second each, so the launch comes about
    // 3 s after the count begins. A negative countMax would skip the loop and the launch with it.
    countDown = countMax;
    while (countDown >= 0) {
        // A count with no entry in LabelsObjs gets a null label instead of reading past the end;
        // the loop condition already keeps the index from going below 0.
        Ref<GameObject> label = countDown < static_cast<int>(LabelsObjs.size()) ? LabelsObjs[countDown] : nullptr;
        fx::SetActive(label, true);
        if (countDown != 0) {
            fx::PlayClip(MainCamera(), "CamStartFOV", 2.0f, 1);
        } else {
            SendTo(myMeter, "StarterLaunched");
            AutoLaunch();
        }
        // The zero label also stays up for a second, by which time the cars are already enabled.
        co_await Wait(1.0f);
        fx::SetActive(label, false);
        countDown -= 1;
    }
}

void Starter::AutoLaunch() {
    Log::Diagnostic("AutoLaunched");
    if (UITimer) UITimer->StartNow();
    fx::SetActive(NosButton_, true);
    fx::SetActive(GearButton, true);
    // Ends the RaceCamIdle clip that EndCutScene started on this object.
    fx::StopAnimation(gameObject());
    SendTo(Player, "EnableControls");
    SendTo(Enemy, "EnableControls");
    // The pedal goes away even while it is held.
    if (!UIContents.empty() && UIContents[0]) {
        UIContents[0]->SendMessage("NoPress");
        UIContents[0]->SetActive(false);
    }
    StartSequence("LaunchCamera", LaunchCamera());
}

Sequence Starter::LaunchCamera() {
    GameObject* cam = MainCamera();
    fx::SetClipSpeed(cam, "CamLookAt", 1.0f);
    fx::CrossFade(cam, "CamLookAt");
    co_await Wait(fx::ClipLength(cam, "CamLookAt"));
    // Looked up afresh because the pointer taken before the wait is a plain one, and the camera
    // may have changed while the sequence was suspended.
    cam = MainCamera();
    if (cam && CamTarget && CamPivot) {
        // Mount the camera on the car through the pivot, which carries its own swing.
        cam->transform()->SetParent(CamTarget->transform());
        CamPivot->transform()->SetParent(CamTarget->transform());
        // The pivot is set squarely on CamTarget before the camera goes under it; reset
        // afterwards, it would drag the camera along.
        CamPivot->transform()->SetLocalRotation(Quaternion::Identity());
        CamPivot->transform()->SetLocalPosition(Vector3::Zero());
        cam->transform()->SetParent(CamPivot->transform());
        EnableAnimSpeed(CamPivot);
    }
    fx::SetClipSpeed(cam, "CamToCar", 0.8f);
    fx::CrossFade(cam, "CamToCar");
    // At speed 0.8 a 2 s clip takes 2.5 s, hence the division.
    co_await Wait(fx::ClipLength(cam, "CamToCar") / 0.8f);
    // If the rival took the lead during the launch shots, FixedUpdate has already used up its
    // turn; clearing the flag lets it turn the camera to the rival again.
    fillCheck = false;
}

void Starter::Launch() { StartSequence("UserLaunch", UserLaunch()); }

Sequence Starter::UserLaunch() {
    Log::Diagnostic("UserLaunched");
    Launched = true;
    SendTo(Player, "EnableControls");
    SendTo(Enemy, "EnableControls");
    if (!UIContents.empty()) SendTo(UIContents[0], "ReverseAnim");
    fx::StopAnimation(MainCamera());
    co_await Wait(1.1f);
    fx::SetActive(NosButton_, true);
    fx::SetActive(GearButton, true);
}

void Starter::FixedUpdate() {
    // The two fill amounts stand for each car's progress along the strip, so without both there is
    // no lead to judge.
    if (!PlayerFill || !EnemyFill) return;
    float p = PlayerFill->fillAmount;
    float e = EnemyFill->fillAmount;
    // Past three quarters of the strip the camera stays where it is.
    if (e > p + 0.02f && p < 0.75f && !fillCheck) {
        GameObject* cam = MainCamera();
        fx::SetClipSpeed(cam, "CamOnEnemy", 0.8f);
        fx::CrossFade(cam, "CamOnEnemy");
        // fillCheck keeps the clip from restarting on each step while the rival leads; leadcheck
        // remembers that there is a turn to undo. With the player at 0.45 and the rival at 0.50
        // the camera turns, since 0.50 is above 0.47; once the player reaches 0.49 the limit is
        // 0.51 and it turns back.
        fillCheck = true;
        leadcheck = true;
    } else if (e < p + 0.02f && p < 0.75f && leadcheck) {
        GameObject* cam = MainCamera();
        // The way back is the same clip started from its end at a negative speed.
        fx::SetClipTime(cam, "CamOnEnemy", 1.0f, -0.8f);
        fx::CrossFade(cam, "CamOnEnemy");
        fillCheck = false;
        leadcheck = false;
    }
}

void Starter::ShowTutorialPage() {
    // The page is the first one whose pass flag is still unset, so PassTut must set a flag before
    // the next page is due.
    int page = !F_pass ? 0 : !S_pass ? 1 : !T_pass ? 2 : -1;
    if (page >= 0 && page < static_cast<int>(Tutorial.size())) fx::SetActive(Tutorial[page], true);
    Time::timeScale = 0;
    fx::PauseAllAudio(true);
}

void Starter::ResumeFromTutorial() {
    Time::timeScale = 1;
    fx::PauseAllAudio(false);
}

// The delay runs in game time, so it counts down only once PassTut has set the time scale back to
// 1.
Sequence Starter::NextTutorialPage(float delay) {
    co_await Wait(delay);
    ShowTutorialPage();
}

void Starter::PassTut() {
    auto hide = [this](size_t i) {
        if (i < Tutorial.size()) fx::SetActive(Tutorial[i], false);
    };
    if (!F_pass) {
        hide(0);
        ResumeFromTutorial();
        F_pass = true;
        StartSequence("Tutorial", NextTutorialPage(4.2f));
    } else if (!S_pass) {
        hide(1);
        ResumeFromTutorial();
        S_pass = true;
        StartSequence("Tutorial", NextTutorialPage(2.2f));
    } else if (!T_pass) {
        hide(2);
        ResumeFromTutorial();
        T_pass = true;
        // Stored only after the third page, so a player who leaves before then meets the tutorial
        // again.
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
    }
}

SL_REGISTER(Starter)
void Starter::Reflect(ClassInfo<Starter>& c) {
    using T = Starter;
    c.Name("Starter")
        .Field("countMax", &T::countMax)
        .Field("countDown", &T::countDown)
        .Field("LabelsObjs", &T::LabelsObjs)
        .Field("UIContents", &T::UIContents)
        .Field("Launched", &T::Launched)
        .Field("Player", &T::Player)
        .Field("Enemy", &T::Enemy)
        .Field("NosButton_", &T::NosButton_)
        .Field("GearButton", &T::GearButton)
        .Field("myMeter", &T::myMeter)
        .Field("CamTarget", &T::CamTarget)
        .Field("CamPivot", &T::CamPivot)
        .Field("EnemyFill", &T::EnemyFill)
        .Field("PlayerFill", &T::PlayerFill)
        .Field("fillCheck", &T::fillCheck)
        .Field("leadcheck", &T::leadcheck)
        .Field("EngineAudio", &T::EngineAudio)
        .Field("EnemyEngineAudio", &T::EnemyEngineAudio)
        .Field("UITimer", &T::UITimer)
        .Field("Tutorial", &T::Tutorial)
        .Field("F_pass", &T::F_pass)
        .Field("S_pass", &T::S_pass)
        .Field("T_pass", &T::T_pass)
        .Field("PlayerCarEntry", &T::PlayerCarEntry)
        .Field("EnemyCarEntry", &T::EnemyCarEntry)
        .Field("SkipButton", &T::SkipButton)
        .Message("StartAnim", &T::StartAnim)
        .Message("SkipCutScene", &T::SkipCutScene)
        .Message("Launch", &T::Launch)
        .Message("PassTut", &T::PassTut);
}

}  // namespace sl
