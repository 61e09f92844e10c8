#pragma once

#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;
class Label;
class Sprite;
class AudioSource;

// Small null-safe steps that the race and garage components repeat all the time: play a named clip
// at a speed, show or hide an object, fill a bar. A missing object or clip does nothing.
namespace fx {

// Plays `clip` on the object's Animation; with a speed (and a layer, when not negative) set first.
void PlayClip(GameObject* obj, const std::string& clip);
void PlayClip(GameObject* obj, const std::string& clip, float speed, int layer = -1);
void SetClipSpeed(GameObject* obj, const std::string& clip, float speed);
// Puts the clip at a normalized time with a speed, without playing it.
void SetClipTime(GameObject* obj, const std::string& clip, float normalizedTime, float speed);
// Plays the clip backwards from its end at `speed` (given positive), as panels do to dismiss.
void PlayClipBackwards(GameObject* obj, const std::string& clip, float speed);
void CrossFade(GameObject* obj, const std::string& clip);
void StopAnimation(GameObject* obj);
// The clip's length in seconds; 0 when there is no such clip.
float ClipLength(GameObject* obj, const std::string& clip);

void SetActive(const Ref<GameObject>& obj, bool active);
// Of a row of marks (the chosen one of a set of buttons), shows entry `index` and hides the others;
// an index outside the row hides them all.
void ShowOnlyMark(const std::vector<Ref<GameObject>>& marks, int index);
void SetFill(const Ref<Sprite>& sprite, float fill);

// Audio.
void PauseAllAudio(bool paused);
void SetAudioListenerEnabled(GameObject* obj, bool enabled);

// Buttons: the touch area, and the whole button.
void SetTouchEnabled(GameObject* obj, bool enabled);
void SetButtonEnabled(GameObject* obj, bool enabled);

// The object of the main camera, or null.
GameObject* MainCameraObject();

}  // namespace fx
}  // namespace sl
