#include "platform/audio/sdl_mixer_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace sl {
namespace {

// Runs on SDL's dummy audio driver (set for every test), which consumes sound at the device's pace.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        backend = SdlMixerBackend::Open(error);
        if (!backend) GTEST_SKIP() << "no audio device: " << error;
    }
    // Waits (up to a generous limit) until the voice has finished; returns whether it did.
    bool WaitUntilFinished(int voice) {
        for (int i = 0; i < 400 && backend->IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !backend->IsPlaying(voice);
    }
    std::unique_ptr<SdlMixerBackend> backend;
};

TEST_F(SdlMixerBackendTest, PlaysAClipToItsEndThroughTheDevice) {
    auto clip = AudioClips::Get(AudioClips::kButtonClick);
    backend->Start(0, clip, VoiceParams{});
    EXPECT_TRUE(backend->IsPlaying(0));
    ASSERT_TRUE(WaitUntilFinished(0));
    EXPECT_NEAR(backend->Position(0), clip->length(), 1e-3f);
}

TEST_F(SdlMixerBackendTest, LoopingVoiceRunsUntilStoppedAndPausedVoiceHolds) {
    auto clip = AudioClips::Get(AudioClips::kButtonClick);
    VoiceParams loop;
    loop.loop = true;
    loop.pitch = 2.0f;
    backend->Start(1, clip, loop);
    VoiceParams held;
    held.paused = true;
    backend->Start(2, clip, held);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times the clip's length
    EXPECT_TRUE(backend->IsPlaying(1));
    EXPECT_TRUE(backend->IsPlaying(2));
    EXPECT_FLOAT_EQ(backend->Position(2), 0.0f);
    backend->Stop(1);
    EXPECT_TRUE(WaitUntilFinished(1)) << "fades out, then stops";
    backend->Advance(0.0f);
    backend->Update(2, VoiceParams{});
    EXPECT_TRUE(WaitUntilFinished(2));
}

// SDL's disk driver writes what the device would play to a file: the pitch and the mute must be heard
// there, not only reported.
TEST(SdlMixerOutputTest, TheDeviceHearsThePitchAndNothingWhenMuted) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("shiftlight_audio_" + std::to_string(::getpid()) + ".raw")).string();
    std::filesystem::remove(path);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    std::string error;
    auto backend = SdlMixerBackend::Open(error);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!backend) GTEST_SKIP() << "no disk audio driver: " << error;
    const int rate = backend->DeviceRate(), channels = backend->DeviceChannels();
    std::vector<float> tone(static_cast<size_t>(rate));
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * 3.14159265f * 400.0f * i / rate);
    auto clip = std::make_shared<const AudioClip>("Tone", rate, std::move(tone), true);
    VoiceParams p;
    p.pitch = 1.5f;
    p.loop = true;
    backend->Start(0, clip, p);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    p.gain = 0.0f;
    backend->Update(0, p);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    backend.reset();

    std::vector<int16_t> pcm(std::filesystem::file_size(path) / sizeof(int16_t));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
    std::filesystem::remove(path);
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    ASSERT_GT(frames, static_cast<size_t>(rate) / 2);
    // Where the tone plays loudly, it plays at 600 Hz.
    size_t loudStart = 0;
    while (loudStart < frames && std::abs(pcm[loudStart * channels]) < 8000) ++loudStart;
    const size_t span = static_cast<size_t>(rate) / 10;
    ASSERT_LT(loudStart + span, frames);
    int crossings = 0;
    for (size_t i = loudStart + 1; i < loudStart + span; ++i)
        if ((pcm[(i - 1) * channels] < 0) != (pcm[i * channels] < 0)) ++crossings;
    EXPECT_NEAR(crossings / 2.0 / 0.1, 600.0, 15.0);
    // And the end, after the mute, is silent.
    int loudAtEnd = 0;
    for (size_t i = frames - span; i < frames; ++i) loudAtEnd += std::abs(pcm[i * channels]) > 50;
    EXPECT_EQ(loudAtEnd, 0);
}

}  // namespace
}  // namespace sl
