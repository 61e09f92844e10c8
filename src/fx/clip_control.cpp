/*
 * Looks up the component or clip state a caller needs and acts only when it is found, so callers
 * can pass optional objects straight through. The clip functions share StateOf for that lookup and
 * set time, speed and layer on the state before playing.
 */
#include "fx/clip_control.h"

#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

namespace sl::fx {
namespace {

// A state is returned only if an Animation was found, so callers that get one may use animOut
// unchecked. A null object leaves animOut untouched, which is why callers start it at null.
AnimationState* StateOf(GameObject* obj, const std::string& clip, Animation** animOut = nullptr) {
    if (!obj) return nullptr;
    auto* anim = obj->GetComponent<Animation>();
    if (animOut) *animOut = anim;
    return anim ? anim->GetState(clip) : nullptr;
}

}  // namespace

void PlayClip(GameObject* obj, const std::string& clip) {
    Animation* anim = nullptr;
    if (StateOf(obj, clip, &anim)) anim->Play(clip);
}

void PlayClip(GameObject* obj, const std::string& clip, float speed, int layer) {
    Animation* anim = nullptr;
    if (AnimationState* s = StateOf(obj, clip, &anim)) {
        s->speed = speed;
        // A negative layer leaves the clip on the layer it already has.
        if (layer >= 0) s->layer = layer;
        anim->Play(clip);
    }
}

void SetClipSpeed(GameObject* obj, const std::string& clip, float speed) {
    if (AnimationState* s = StateOf(obj, clip)) s->speed = speed;
}

void SetClipTime(GameObject* obj, const std::string& clip, float normalizedTime, float speed) {
    if (AnimationState* s = StateOf(obj, clip)) {
        s->SetNormalizedTime(normalizedTime);
        s->speed = speed;
    }
}

void PlayClipBackwards(GameObject* obj, const std::string& clip, float speed) {
    // The clip has to start at its end, since a negative speed from time 0 would have nothing to
    // play. Play comes second, through the overload that takes no speed and so keeps the negative
    // one.
    SetClipTime(obj, clip, 1.0f, -speed);
    PlayClip(obj, clip);
}

void CrossFade(GameObject* obj, const std::string& clip) {
    Animation* anim = nullptr;
    if (StateOf(obj, clip, &anim)) anim->CrossFade(clip);
}

void StopAnimation(GameObject* obj) {
    if (!obj) return;
    if (auto* anim = obj->GetComponent<Animation>()) anim->Stop();
}

float ClipLength(GameObject* obj, const std::string& clip) {
    AnimationState* s = StateOf(obj, clip);
    return s ? s->length() : 0.0f;
}

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

void ShowOnlyMark(const std::vector<Ref<GameObject>>& marks, int index) {
    // The index is compared as a signed int, so -1 matches no entry and hides the whole row.
    for (size_t i = 0; i < marks.size(); ++i) SetActive(marks[i], static_cast<int>(i) == index);
}

void SetFill(const Ref<Sprite>& sprite, float fill) {
    if (sprite) sprite->fillAmount = fill;
}

void SetTouchEnabled(GameObject* obj, bool enabled) {
    if (!obj) return;
    // Changes only the touch flag; isEnabled is left to SetButtonEnabled.
    if (auto* b = obj->GetComponent<Button>()) b->touchEnabled = enabled;
}

void SetButtonEnabled(GameObject* obj, bool enabled) {
    if (!obj) return;
    if (auto* b = obj->GetComponent<Button>()) b->isEnabled = enabled;
}

void PauseAllAudio(bool paused) { AudioListener::SetPause(paused); }

void SetAudioListenerEnabled(GameObject* obj, bool enabled) {
    if (!obj) return;
    if (auto* listener = obj->GetComponent<AudioListener>()) listener->SetEnabled(enabled);
}

GameObject* MainCameraObject() {
    if (Camera* cam = Camera::Main()) return cam->gameObject();
    // Used when no camera is registered as the main one; the tag search may find an object or
    // nothing.
    return FindWithTag("MainCamera");
}

}  // namespace sl::fx
