#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

#include <string>

namespace sl {

// A sound emitter on an object: its own clip (Play, Stop, loop) plus any number of overlapping
// one-shots. Pitch, volume and mute apply to everything it plays and may change while it plays (the
// engine tone's pitch is set every step). A source plays only while it is enabled and its object active;
// switching either off silences it.
//
// By default a sound is heard as is, wherever it is (`spatialBlend` 0: the game's UI, music and the
// player's own car). With `spatialBlend` 1 it is placed in the world: it fades with its distance to the
// listener (full up to `minDistance`, then minDistance / distance, no quieter than at `maxDistance`)
// and pans to the side it is on; values between blend the two.
class AudioSource : public Component {
    SL_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    AudioClipPtr clip;
    bool mute = false;    // keeps playing, unheard
    float pitch = 1.0f;   // playback rate; 0 holds the sound still
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;          // play `clip` each time the source is enabled
    bool ignoreListenerPause = false;  // keeps playing while the game's audio is paused (menu clicks)
    float spatialBlend = 0.0f;         // 0 heard as is .. 1 placed in the world
    float minDistance = 1.0f;          // metres
    float maxDistance = 500.0f;

    // Plays `clip` from its start (again, if it plays already).
    void Play();
    // Plays a clip once over whatever plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void PlayOneShotNamed(const std::string& clipName);
    // Stops the clip and every one-shot.
    void Stop();

    // The clip or a one-shot is playing (a paused sound counts as playing).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// The ears of the scene, on the main camera: placed sounds are heard from where it is (the listener
// switched on last, when there are several). Without one, placed sounds are heard as is. The game's audio
// pause and master volume belong here.
class AudioListener : public Component {
    SL_COMPONENT(AudioListener)
public:
    // Pauses (or resumes) every sound except the sources that ignore the pause; new sounds start paused.
    static void SetPause(bool paused);
    static bool pause();
    // 0..1, applied to every sound.
    static void SetVolume(float volume);
    static float volume();

    ~AudioListener() override;

    // A scene hears through one listener; a second one switched on is reported.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
