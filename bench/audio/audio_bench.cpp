// Cost of sound: mixing voices (what the audio thread does per buffer) and synthesizing the clips at
// start-up.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/voice_mixer.h"

#include <benchmark/benchmark.h>

namespace sl {
namespace {

// One device buffer of 1024 stereo frames with `voices` voices playing, each at its own sliding pitch.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    VoiceMixer mixer(voices);
    AudioClipPtr engine = AudioClips::Get(AudioClips::kEngineLoop);
    for (int v = 0; v < voices; ++v) {
        VoiceParams p;
        p.loop = true;
        p.pitch = 0.6f + 0.05f * v;
        mixer.Start(v, engine, p);
    }
    std::vector<float> out(1024 * 2);
    float pitch = 0.5f;
    for (auto _ : state) {
        pitch = pitch > 2.4f ? 0.5f : pitch + 0.01f;
        VoiceParams p;
        p.loop = true;
        p.pitch = pitch;
        mixer.Update(0, p);
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.RenderAll(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    // A buffer lasts 1024 / 44100 s = 23.2 ms of sound.
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

void BM_SynthesizeClip(benchmark::State& state) {
    const auto& recipe = synth::Recipes()[static_cast<size_t>(state.range(0))];
    state.SetLabel(recipe.name);
    for (auto _ : state) benchmark::DoNotOptimize(recipe.make());
}
BENCHMARK(BM_SynthesizeClip)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
