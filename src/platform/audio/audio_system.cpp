/*
 * Hands the back end's numbered voices out to sources, with slot i always describing voice i. A
 * start claims a slot, computes its parameters from the source and launches the voice; after that,
 * Sync pushes fresh parameters each time it runs and frees the slots of sounds that have ended.
 * Each frame, BeginFrame adopts a back end that finished opening on another thread and advances
 * the mix, and Render syncs. Slots hold plain pointers to their sources, so a source must be
 * released before it dies.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <chrono>

namespace sl {

AudioSystem::AudioSystem() { SetBackend(nullptr); }

AudioSystem::~AudioSystem() {
    // Waiting only ends the thread; a back end it opened is not adopted here.
    if (opening_.valid()) opening_.wait();  // the opener's thread ends before anything it uses
    if (backend_)
        for (int i = 0; i < backend_->VoiceCount(); ++i) backend_->Stop(i);
}

AudioSystem& AudioSystem::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    // Once teardown has removed the engine's mixer, GetOrAdd would build a new one, so that case
    // falls through to the detached one.
    if (engine && !(engine->TearingDown() && !engine->Get<AudioSystem>())) return engine->GetOrAdd<AudioSystem>();
    // Outside any engine (a tool synthesizing sounds) and for sources outliving their engine's mixer.
    static AudioSystem detached;
    return detached;
}

void AudioSystem::AttachToCurrentEngine() { Instance(); }

// Sounds in progress are dropped here, unlike in HandOver, which restarts them. A null argument
// selects the silent back end, so backend_ is set from construction on.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_)
        for (int i = 0; i < backend_->VoiceCount(); ++i) backend_->Stop(i);
    // Nobody hears the null back end: it mixes at a low rate, which keeps every sound's timing (starts,
    // ends, loops, fades) at a fraction of the cost. Tests that listen make their own at a full rate.
    constexpr int kSilentMixRate = 8000;
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(kSilentMixRate);
    slots_.assign(static_cast<size_t>(backend_->VoiceCount()), Slot{});
}

void AudioSystem::AddListener(AudioListener* listener) {
    // Removing first avoids duplicates and moves a listener that is added again to the back, as
    // the newest.
    RemoveListener(listener);
    listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

VoiceParams AudioSystem::ParamsFor(const Slot& slot) const {
    VoiceParams p;
    const AudioSource* s = slot.owner;
    p.pitch = s->pitch;
    float distanceGain = 1.0f;
    const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    const AudioListener* ears = CurrentListener();
    if (blend > 0.0f && ears && s->gameObject()) {
        const Vector3 offset = s->transform()->position() - ears->transform()->position();
        const float distance = offset.Length();
        // The floor keeps the division below meaningful when minDistance is 0, and farthest is
        // never below nearest because clamp needs ordered bounds.
        const float nearest = std::max(s->minDistance, 1e-3f);
        const float farthest = std::max(s->maxDistance, nearest);
        // With minDistance 1, distance 4 and blend 0.5, the full fade would be 0.25 and the result
        // is 0.625.
        distanceGain = mathf::LerpUnclamped(1.0f, nearest / std::clamp(distance, nearest, farthest), blend);
        // The offset's share along the listener's right gives the side; at nearly zero distance
        // there is no direction to divide out, so the pan keeps its default.
        if (distance > 1e-4f) p.pan = Vector3::Dot(ears->transform()->right(), offset / distance) * blend;
    }
    // Mute only zeroes the gain, so the voice runs on and unmuting picks the sound up further
    // along.
    p.gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * slot.volumeScale * masterVolume_ * distanceGain;
    p.loop = slot.main && s->loop;
    p.paused = paused_ && !s->ignoreListenerPause;
    return p;
}

// Returns the voice used, or -1 for a missing source, a missing or empty clip, or a back end with
// no voices. It does not stop a main voice the source already has.
int AudioSystem::StartVoice(AudioSource* source, const AudioClipPtr& clip, float volumeScale, bool mainVoice) {
    if (!source || !clip || clip->samples() == 0) return -1;
    int chosen = -1;
    // A silent voice first; then one whose sound has ended or is fading out after a stop.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
        for (size_t i = 0; i < slots_.size(); ++i) {
            const bool playing = backend_->IsPlaying(static_cast<int>(i));
            // A slot without an owner can still be sounding, because StopVoices clears it at once
            // while the voice fades. The first pass avoids cutting such a tail short.
            if (pass == 0 ? (!slots_[i].owner && !playing) : (!slots_[i].owner || !playing)) {
                chosen = static_cast<int>(i);
                break;
            }
        }
    if (chosen < 0) {
        // Every voice is busy: the oldest one-shot gives way, else the oldest sound.
        uint64_t oldest = UINT64_MAX;
        for (int pass = 0; pass < 2 && chosen < 0; ++pass)
            for (size_t i = 0; i < slots_.size(); ++i)
                if ((pass == 1 || !slots_[i].main) && slots_[i].started < oldest) {
                    oldest = slots_[i].started;
                    chosen = static_cast<int>(i);
                }
    }
    if (chosen < 0) return -1;
    Slot& slot = slots_[static_cast<size_t>(chosen)];
    backend_->Stop(chosen);
    // The slot is filled before the start because ParamsFor reads the owner, the scale and the
    // main flag from it.
    slot = Slot{source, clip, mainVoice, std::max(volumeScale, 0.0f), ++startCounter_};
    backend_->Start(chosen, clip, ParamsFor(slot));
    return chosen;
}

void AudioSystem::StopVoices(AudioSource* source, bool mainOnly) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.owner != source || (mainOnly && !s.main)) continue;
        backend_->Stop(static_cast<int>(i));
        s = Slot{};
    }
}

// Clears every slot that points at the source, so that a later Sync cannot follow the pointer.
void AudioSystem::Release(AudioSource* source) { StopVoices(source, false); }

bool AudioSystem::IsPlaying(const AudioSource* source, bool mainOnly) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.owner == source && (!mainOnly || s.main) && backend_->IsPlaying(static_cast<int>(i))) return true;
    }
    return false;
}

float AudioSystem::MainVoiceTime(const AudioSource* source) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].owner == source && slots_[i].main) return backend_->Position(static_cast<int>(i));
    // Without a main voice, the time reads as 0.
    return 0.0f;
}

// Applies changed settings at once instead of at the next Sync.
void AudioSystem::Refresh(const AudioSource* source) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].owner == source) backend_->Update(static_cast<int>(i), ParamsFor(slots_[i]));
}

int AudioSystem::PlayingVoiceCount() const {
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].owner && backend_->IsPlaying(static_cast<int>(i))) ++n;
    return n;
}

void AudioSystem::Sync() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.owner) continue;
        if (!backend_->IsPlaying(static_cast<int>(i))) {
            backend_->Stop(static_cast<int>(i));
            s = Slot{};
            continue;
        }
        backend_->Update(static_cast<int>(i), ParamsFor(s));
    }
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    // Syncing here makes the pause reach voices already playing; new ones pick it up through
    // ParamsFor.
    Sync();
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Sync();
}

void AudioSystem::OpenBackendInBackground(BackendOpener open) {
    if (opening_.valid()) opening_.wait();
    // The task touches only its own opener and result; the mixer itself changes later, in Adopt,
    // on the thread that calls it.
    opening_ = std::async(std::launch::async, [open = std::move(open)] {
        Opened r;
        r.backend = open(r.error);
        return r;
    });
}

void AudioSystem::WaitForBackend() {
    if (opening_.valid()) Adopt();
}

void AudioSystem::Adopt() {
    // Blocks until the opener is done, which is how WaitForBackend waits, and leaves the future
    // invalid so that a result is adopted once. On failure the current back end stays in use.
    Opened r = opening_.get();
    if (r.backend)
        HandOver(std::move(r.backend));
    else
        Log::Warning("audio: " + r.error + "; the game runs without sound");
}

// Every sound still playing starts again on the new back end where it was, with its source's settings.
void AudioSystem::HandOver(std::unique_ptr<AudioBackend> next) {
    std::unique_ptr<AudioBackend> old = std::move(backend_);
    std::vector<Slot> playing = slots_;
    std::vector<float> positions(playing.size(), 0.0f);
    for (size_t i = 0; i < playing.size(); ++i) {
        // Positions must be read before the old voice is stopped; ended sounds are dropped instead
        // of being replayed.
        if (playing[i].owner && old->IsPlaying(static_cast<int>(i)))
            positions[i] = old->Position(static_cast<int>(i));
        else
            playing[i] = Slot{};
        old->Stop(static_cast<int>(i));
    }
    backend_ = std::move(next);
    slots_.assign(static_cast<size_t>(backend_->VoiceCount()), Slot{});
    // Voices keep their numbers, so if the new back end has 8, sounds in slots 8 and up are lost.
    // Copied slots keep their start numbers, and with them their age order.
    for (size_t i = 0; i < playing.size() && i < slots_.size(); ++i) {
        if (!playing[i].owner || !playing[i].clip) continue;
        slots_[i] = playing[i];
        backend_->Start(static_cast<int>(i), playing[i].clip, ParamsFor(slots_[i]), positions[i]);
    }
    if (devicePaused_) backend_->SetDevicePaused(true);
}

void AudioSystem::BeginFrame() {
    // A zero wait only polls, so a slow device never holds up a frame.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Adopt();
    backend_->Advance(Time::unscaledDeltaTime);
}

void AudioSystem::Render() { Sync(); }

void AudioSystem::AppPause(bool paused) {
    // Remembered so that a back end adopted during the pause starts out paused too.
    devicePaused_ = paused;
    backend_->SetDevicePaused(paused);
}

}  // namespace sl
