/*
 * Connects the audio components to the shared AudioSystem, which holds the playing state that
 * these methods ask for or change. A source passes itself as the key for its voices: Play replaces
 * its main sound, PlayOneShot adds another, and disabling or destroying the source stops them. A
 * listener registers while enabled, and its pause and volume calls act on the whole system, not on
 * one listener.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sl {

SL_REGISTER(AudioSource)
void AudioSource::Reflect(ClassInfo<AudioSource>& c) {
    // Scripts and other users of reflection reach fields and messages by these names. The
    // PlayOneShot message is bound to the variant that takes a clip name, since a message has no
    // clip pointer to hand over.
    c.Name("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("mute", &AudioSource::mute)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .ReadOnly("time", &AudioSource::time)
        .Message("Play", &AudioSource::Play)
        .Message("Stop", &AudioSource::Stop)
        .Message("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

// Voices are started with this pointer as their owner, so the system has to let go of it before
// the object is gone.
AudioSource::~AudioSource() { AudioSystem::Instance().Release(this); }

namespace {
// An inactive object makes no sound.
bool CanPlay(const AudioSource& s, const char* operation) {
    if (s.IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + operation + " on " +
                 (s.gameObject() ? s.gameObject()->Name() : std::string("?")) +
                 ": the source is disabled or its object inactive");
    return false;
}
}  // namespace

void AudioSource::Play() {
    if (!CanPlay(*this, "Play")) return;
    AudioSystem& audio = AudioSystem::Instance();
    AudioSystem::AttachToCurrentEngine();
    // Comes before the clip check, so Play on a source whose clip was cleared still makes this
    // stop request and then only warns.
    audio.StopVoices(this, true);
    if (!clip) {
        Log::Warning("AudioSource.Play on " + (gameObject() ? gameObject()->Name() : std::string("?")) + ": no clip");
        return;
    }
    audio.StartVoice(this, clip, 1.0f, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!CanPlay(*this, "PlayOneShot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot on " + (gameObject() ? gameObject()->Name() : std::string("?")) +
                     ": no clip");
        return;
    }
    AudioSystem::AttachToCurrentEngine();
    // No stop request goes out first, so repeated shots can overlap each other and the main sound.
    // The volume scale applies to this start alone.
    AudioSystem::Instance().StartVoice(this, oneShot, volumeScale, false);
}

// The clip is looked up before the source is checked, so a built-in one is synthesized even if the
// source turns out to be disabled. An unknown name gives null, which PlayOneShot reports and
// ignores.
void AudioSource::PlayOneShotNamed(const std::string& clipName) { PlayOneShot(AudioClips::Get(clipName)); }

void AudioSource::Stop() { AudioSystem::Instance().StopVoices(this, false); }

bool AudioSource::isPlaying() const { return AudioSystem::Instance().IsPlaying(this); }

float AudioSource::time() const { return AudioSystem::Instance().MainVoiceTime(this); }

void AudioSource::OnEnable() {
    // The clip is tested here so that a source without one stays quiet and does not trigger the
    // warning in Play.
    if (playOnAwake && clip) Play();
}

// A source switched off or taken away falls silent.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

SL_REGISTER(AudioListener)
void AudioListener::Reflect(ClassInfo<AudioListener>& c) { c.Name("AudioListener"); }

// A listener disabled earlier is removed a second time here, so RemoveListener has to accept one
// that is no longer registered.
AudioListener::~AudioListener() { AudioSystem::Instance().RemoveListener(this); }

void AudioListener::OnDisable() { AudioSystem::Instance().RemoveListener(this); }

void AudioListener::OnEnable() {
    // Registration comes before the engine check, so a listener enabled with no current engine is
    // still added; only the count below is skipped.
    AudioSystem::Instance().AddListener(this);
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    int enabled = 0;
    for (AudioListener* l : engine->FindObjectsOfType<AudioListener>())
        if (l->Enabled()) ++enabled;
    // Two or more only bring a warning; none of the listeners is switched off.
    if (enabled > 1)
        Log::Warning("there are " + std::to_string(enabled) + " audio listeners switched on (" + gameObject()->Name() +
                     " is the latest); a scene hears through one");
}

void AudioListener::SetPause(bool paused) { AudioSystem::Instance().SetPaused(paused); }
bool AudioListener::pause() { return AudioSystem::Instance().Paused(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Instance().SetMasterVolume(volume); }
float AudioListener::volume() { return AudioSystem::Instance().MasterVolume(); }

}  // namespace sl
