/*
 * Pairs each SDL_mixer channel with the voice of the same number in a VoiceMixer. Start gives the
 * channel a converted copy of the clip to loop over, but what is heard comes from Effect, which
 * overwrites the channel's buffer on the audio thread with what the mixer renders. That loop has
 * no end of its own, so Advance must keep being called to halt channels whose voice is done. A
 * channel is halted before its voice is started or stopped in the mixer, which keeps those calls
 * from overlapping Render.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace sl {

namespace {
constexpr int kWantedRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kScratchFrames = 4096;
}  // namespace

// Handed to Effect as its user pointer, so its address must not change while the effect is
// registered; perChannel_ holds pointers for that.
struct SdlMixerBackend::Channel {
    SdlMixerBackend* owner = nullptr;
    int index = 0;
    std::vector<float> scratch;  // audio thread only
};

// A clip in the device's format, for the channel to play. It keeps the clip alive as long as it exists.
struct SdlMixerBackend::Chunk {
    AudioClipPtr clip;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        // A chunk from Mix_QuickLoad_RAW does not own its samples, so this frees the chunk alone;
        // bytes goes after it, once nothing points there.
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error, int voices) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kWantedRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may run with other settings than those asked for, so rate, format and channels
    // are read back and used from here on.
    Mix_QuerySpec(&rate, &format, &channels);
    if ((format != AUDIO_S16SYS && format != AUDIO_F32SYS) || channels < 1 || rate <= 0) {
        error = "unsupported audio device format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(voices);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(voices, rate, channels, format));
}

SdlMixerBackend::SdlMixerBackend(int voices, int rate, int channels, unsigned short format)
    : mixer_(voices), rate_(rate), channels_(channels), format_(format) {
    mixer_.SetOutputRate(rate);
    for (int i = 0; i < voices; ++i) {
        auto c = std::make_unique<Channel>();
        c->owner = this;
        c->index = i;
        // Sized once here so that the audio thread does not allocate: on a stereo device, 4096 × 2
        // = 8192 floats.
        c->scratch.resize(static_cast<size_t>(kScratchFrames * channels));
        perChannel_.push_back(std::move(c));
    }
    Log::Info("audio: SDL_mixer at " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, " +
              std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " driver");
}

SdlMixerBackend::~SdlMixerBackend() {
    // Halting comes first because Effect uses mixer_ and perChannel_; the chunks are then freed
    // while SDL_mixer is still open.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClipPtr& clip) {
    // The lookup adds an empty entry for a new clip, so the failure paths below erase it again.
    // The key is a bare address, which another clip cannot take over while the entry's Chunk holds
    // this one.
    auto& slot = chunks_[clip.get()];
    if (slot) return slot->chunk;
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->frequency(), format_, static_cast<Uint8>(channels_), rate_) <
        0) {
        Log::Warning(std::string("audio: cannot convert ") + clip->name() + ": " + SDL_GetError());
        chunks_.erase(clip.get());
        return nullptr;
    }
    const int srcBytes = clip->samples() * static_cast<int>(sizeof(float));
    cvt.len = srcBytes;
    // SDL converts in place and may need room for intermediate steps: 1000 samples are 4000 bytes,
    // and with a len_mult of 8 the buffer takes 32000. len_cvt then gives the length really used.
    c->bytes.resize(static_cast<size_t>(srcBytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c->bytes.data(), clip->data().data(), static_cast<size_t>(srcBytes));
    cvt.buf = c->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning(std::string("audio: cannot convert ") + clip->name() + ": " + SDL_GetError());
        chunks_.erase(clip.get());
        return nullptr;
    }
    const Uint32 bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : srcBytes);
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), bytes);
    Mix_Chunk* out = c->chunk;
    slot = std::move(c);
    return out;
}

void SdlMixerBackend::Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds) {
    if (voice < 0 || voice >= VoiceCount() || !clip) return;
    // Halting waits for the audio thread, so the voice can be reset safely; it also drops the effect.
    Mix_HaltChannel(voice);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The voice is set up before the channel plays, so the first call of Effect already finds it
    // ready.
    mixer_.Start(voice, clip, params, fromSeconds);
    Mix_UnregisterAllEffects(voice);
    Mix_RegisterEffect(voice, &SdlMixerBackend::Effect, nullptr, perChannel_[static_cast<size_t>(voice)].get());
    // Render applies the voice's gain; a lower channel volume would reduce the sound a second
    // time.
    Mix_Volume(voice, MIX_MAX_VOLUME);
    // Looped without end because a voice can outlast its chunk: at pitch 0.5 a clip of 1 s plays
    // for 2 s.
    if (Mix_PlayChannel(voice, chunk, -1) < 0) {
        Log::Warning(std::string("audio: cannot play ") + clip->name() + ": " + Mix_GetError());
        mixer_.Stop(voice);
    }
}

void SdlMixerBackend::Stop(int voice) {
    if (voice < 0 || voice >= VoiceCount()) return;
    // A sound still playing fades out first; Advance halts its channel once it is silent.
    if (mixer_.IsPlaying(voice) && Mix_Playing(voice)) {
        mixer_.Release(voice);
        return;
    }
    Mix_HaltChannel(voice);
    mixer_.Stop(voice);
}

// The elapsed time is not used, since the audio thread moves the voices on. The channel is halted
// before Stop lets go of the clip that Render reads.
void SdlMixerBackend::Advance(float) {
    for (int v = 0; v < VoiceCount(); ++v)
        if (!mixer_.IsPlaying(v) && Mix_Playing(v)) {
            Mix_HaltChannel(v);
            mixer_.Stop(v);
        }
}

void SdlMixerBackend::SetDevicePaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

// Audio thread. Whatever the channel read from its chunk is replaced by the voice at its own pitch.
void SdlMixerBackend::Effect(int, void* stream, int length, void* user) {
    auto* ch = static_cast<Channel*>(user);
    SdlMixerBackend& self = *ch->owner;
    const int channels = self.channels_;
    const bool f32 = self.format_ == AUDIO_F32SYS;
    const int bytesPerFrame = channels * (f32 ? 4 : 2);
    int frames = length / bytesPerFrame;
    Uint8* out = static_cast<Uint8*>(stream);
    while (frames > 0) {
        // Longer buffers are done in pieces that fit the scratch: 10000 frames go as 4096, 4096
        // and 1808.
        const int n = std::min(frames, kScratchFrames);
        float* buf = ch->scratch.data();
        // Render adds to the buffer, and adds nothing for a finished voice, so clearing it gives
        // silence instead of old samples.
        std::fill(buf, buf + n * channels, 0.0f);
        self.mixer_.Render(ch->index, buf, n, channels);
        if (f32) {
            std::memcpy(out, buf, static_cast<size_t>(n * channels) * sizeof(float));
        } else {
            auto* s16 = reinterpret_cast<Sint16*>(out);
            for (int i = 0; i < n * channels; ++i)
                s16[i] = static_cast<Sint16>(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f);
        }
        out += n * bytesPerFrame;
        frames -= n;
    }
}

}  // namespace sl
