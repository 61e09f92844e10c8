#pragma once

#include "platform/audio/audio_backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace sl {

// Sound through SDL_mixer. Each voice is a mixer channel playing its clip's chunk on a loop; an effect
// on the channel replaces what the channel would mix with the clip resampled at the voice's pitch, so
// that pitch slides continuously and a one-shot ends when its resampled length does.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the default audio device; null with the reason in `error` when there is none.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error, int voices = 32);
    ~SdlMixerBackend() override;

    const char* Name() const override { return "SDL_mixer"; }
    int VoiceCount() const override { return mixer_.VoiceCount(); }
    void Start(int voice, const AudioClipPtr& clip, const VoiceParams& params, float fromSeconds = 0.0f) override;
    void Update(int voice, const VoiceParams& params) override { mixer_.Update(voice, params); }
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    float Position(int voice) const override { return mixer_.Position(voice); }
    void SetDevicePaused(bool paused) override;
    // Halts the channels of voices that have finished or faded out.
    void Advance(float realSeconds) override;

    int DeviceRate() const { return rate_; }
    int DeviceChannels() const { return channels_; }

private:
    SdlMixerBackend(int voices, int rate, int channels, unsigned short format);
    struct Channel;
    struct Chunk;
    static void Effect(int channel, void* stream, int length, void* user);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);

    VoiceMixer mixer_;
    int rate_;
    int channels_;
    unsigned short format_;
    std::vector<std::unique_ptr<Channel>> perChannel_;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace sl
