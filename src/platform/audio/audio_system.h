#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class AudioListener;
class AudioSource;

// Owns the audio back end and hands its voices to audio sources; keeps every playing voice in step with
// its source's pitch, volume and mute, the global pause and the master volume. One per engine, in its
// registry, with the null back end until the application opens a device; Instance() makes it in the
// current engine when it has none (an AudioSource does so when it first plays), so scenes and tests
// need no set-up.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& Instance();
    static void AttachToCurrentEngine();

    // Replaces the back end (stopping every voice of the old one). Null restores the null back end.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }

    // Opens a back end on its own thread (an audio device can take a tenth of a second to open, more
    // without a sound card) while the silent one plays; the first frame after it is ready, every sound
    // still playing moves over to it where it was. Without a device (`open` returns null) the game
    // warns and stays silent. The thread is waited for before this system goes.
    using BackendOpener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    void OpenBackendInBackground(BackendOpener open);
    bool BackendOpening() const { return opening_.valid(); }
    // Waits for a back end being opened and takes it now.
    void WaitForBackend();
    const char* BackendName() const { return backend_->Name(); }

    // Starts `clip` on a free voice for `source` (stealing the oldest one-shot when none is free).
    // The main voice is the source's own clip (Play); others are one-shots. -1 when nothing can play.
    int StartVoice(AudioSource* source, const AudioClipPtr& clip, float volumeScale, bool mainVoice);
    void StopVoices(AudioSource* source, bool mainOnly = false);
    bool IsPlaying(const AudioSource* source, bool mainOnly = false) const;
    float MainVoiceTime(const AudioSource* source) const;
    // Pushes the source's current pitch, volume, mute and loop to its voices now.
    void Refresh(const AudioSource* source);
    // Forgets a source that goes away.
    void Release(AudioSource* source);
    int PlayingVoiceCount() const;

    // The listener that hears placed sounds: the one switched on last that is still on.
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* CurrentListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    void BeginFrame() override;
    void Render() override;
    void AppPause(bool paused) override;

private:
    struct Slot {
        AudioSource* owner = nullptr;
        AudioClipPtr clip;
        bool main = false;
        float volumeScale = 1.0f;
        uint64_t started = 0;
    };
    VoiceParams ParamsFor(const Slot& slot) const;
    void Sync();
    void Adopt();
    void HandOver(std::unique_ptr<AudioBackend> next);

    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string error;
    };
    std::future<Opened> opening_;
    bool devicePaused_ = false;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Slot> slots_;
    std::vector<AudioListener*> listeners_;  // in the order they were switched on
    uint64_t startCounter_ = 0;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace sl
