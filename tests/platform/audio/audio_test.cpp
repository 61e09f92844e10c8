/*
 * Checks clip synthesis and playback without a sound card by running an engine frame by frame over
 * a NullAudioBackend whose mixed output can be captured and measured. Fixture tests set an
 * AudioSource's fields, call Play, advance frames, then look at voice state or pass the captured
 * samples to Frequency and Rms. At 1/60 s a frame adds 735 mono samples, so frame counts convert
 * directly into positions in the capture. Tests of the clips themselves skip the fixture and read
 * the sample data. Back end, pause, volume and log are shared state, which SetUp puts back before
 * each fixture test.
 */
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

namespace sl {
namespace {

// Sixty of these make one second, so Frames(60) adds 44100 samples and the next stretch begins at
// index 44100.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 44100;

// Amplitude 0.5 gives an RMS of 0.5 / sqrt(2), about 0.354, which the loudness limits below build
// on. The looping tests use whole cycles per clip (300 Hz for 1 s, say), so wrapping round adds no
// phase jump to the measurement.
AudioClipPtr Sine(const std::string& name, float freq, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * kPi * freq * static_cast<float>(i) / kRate);
    return std::make_shared<const AudioClip>(name, kRate, std::move(s));
}

// Zero crossings per second of a stretch of output: twice the frequency heard.
float Frequency(const std::vector<float>& s, size_t from, size_t count) {
    int crossings = 0;
    for (size_t i = from + 1; i < from + count && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    // A cycle crosses zero twice, hence the halving: 400 crossings in 22050 samples (half a
    // second) are 200 cycles, or 400 Hz. Short stretches are coarse, because one crossing more or
    // less moves the result by kRate / (2 * count).
    return crossings / 2.0f / (static_cast<float>(count) / kRate);
}

// Divides by count even if the output ends sooner, so the stretch must lie inside the output and
// count must be above zero. Callers measuring the tail start at size() - count, which needs at
// least that many samples captured.
float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += s[i] * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

class AudioTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the unique_ptr moves into the AudioSystem, which owns the
    // back end from then on. Pause and volume are static and would otherwise carry over from the
    // test before. The engine member already exists here, so AttachToCurrentEngine has one to
    // attach to.
    void SetUp() override {
        Log::ClearSink();
        auto b = std::make_unique<NullAudioBackend>(kRate);
        backend = b.get();
        AudioSystem::Instance().SetBackend(std::move(b));
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
        AudioSystem::AttachToCurrentEngine();
        source = GameObject::Create("Car")->AddComponent<AudioSource>();
    }
    // Runs before the members are destroyed, so the back end is taken away while the engine and
    // the source still exist.
    void TearDown() override { AudioSystem::Instance().SetBackend(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames of 1/60 s until the source falls silent (at most `limit`).
    int FramesUntilStopped(int limit = 600) {
        // A source that does not stop returns `limit`, so a sound that runs on fails the caller's
        // frame count instead of hanging the test.
        int n = 0;
        while (source->isPlaying() && n < limit) {
            engine.Frame(kFrame);
            ++n;
        }
        return n;
    }

    Engine engine;
    // Not owned. It stays usable while this back end is the installed one; tests that install
    // another keep their own pointer to it.
    NullAudioBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST(AudioClipsTest, EverySynthesizedClipIsAudibleAndOfItsLength) {
    struct Case {
        const char* name;
        float seconds;
    } cases[] = {
        {AudioClips::kEngineLoop, 1.0f},        {AudioClips::kEngineLoopRival, 1.0f},
        {AudioClips::kShiftClunk, 0.28f},       {AudioClips::kTyreScreech, 1.3f},
        {AudioClips::kNitroWhoosh, 1.6f},       {AudioClips::kNitroEmpty, 0.32f},
        {AudioClips::kCountdownBeep, 0.22f},    {AudioClips::kCountdownGo, 0.9f},
        {AudioClips::kRadioChatter1, 1.4f},     {AudioClips::kRadioChatter2, 1.8f},
        {AudioClips::kRadioChatter3, 1.2f},     {AudioClips::kRadioRoadBlock, 2.2f},
        {AudioClips::kRadioLowRoadBlock, 1.9f}, {AudioClips::kRadioSecondCall, 1.6f},
        {AudioClips::kWinSting, 1.6f},          {AudioClips::kLoseSting, 1.85f},
        {AudioClips::kButtonClick, 0.05f},
    };
    // The start-up's background synthesis races the reads: whichever makes a clip first, every read
    // gets that one.
    AudioClips::SynthesizeInBackground();
    const std::vector<std::string> names = AudioClips::Names();
    for (const Case& c : cases) {
        AudioClipPtr clip = AudioClips::Get(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        // Pointer equality, not equal content: a second synthesis that replaced the first would
        // fail here.
        EXPECT_EQ(AudioClips::Get(c.name), clip) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
        // One sample of slack, because a length in seconds need not be a whole number of samples.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0f / kRate) << c.name;
        EXPECT_GT(clip->Rms(), 0.03f) << c.name << " is too quiet";
        EXPECT_LE(clip->Peak(), 1.0f) << c.name << " clips";
        EXPECT_GT(clip->Peak(), 0.3f) << c.name;
    }
    EXPECT_EQ(AudioClips::Get(AudioClips::kEngineLoop), AudioClips::Get(AudioClips::kEngineLoop)) << "made once";
}

// The game may quit while the start-up's synthesis is still running: the worker must never walk a
// recipe list that is already gone.
TEST(AudioClipsDeathTest, QuittingDuringBackgroundSynthesisExitsCleanly) {
    // In this style the child process runs the test binary afresh rather than carrying on from a
    // fork, which matters because other tests in this process may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs static destructors while the worker may still be busy, which is the moment
    // under test. A crash there ends the child by a signal or another code, so code 0 is the
    // proof.
    EXPECT_EXIT(
        {
            AudioClips::SynthesizeInBackground();
            synth::Recipes();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the worker is inside a clip
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioClipsTest, EngineTonesLoopWithoutASeam) {
    for (const char* name : {AudioClips::kEngineLoop, AudioClips::kEngineLoopRival}) {
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_TRUE(clip->loopable()) << name;
        const auto& s = clip->data();
        float largestStep = 0;
        // The largest step between neighbouring samples is what the tone does anyway; the wrap
        // from last to first may not exceed it, or it would be heard as a click once per loop.
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep)
            << name << ": the jump from the last sample to the first";
    }
}

// Power of one frequency in a signal (Goertzel), normalised by the signal's length.
float ToneLevel(const std::vector<float>& s, float freq, int rate) {
    // w is the phase advance per sample. The recurrence below needs just the last two states, so
    // one pass gives one frequency without a full transform.
    const double w = 2.0 * 3.14159265358979 * freq / rate, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : s) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The square root makes this a magnitude: a sine of amplitude A over whole cycles reads about
    // A / 2, so the 0.05 asked of the fundamental means an amplitude near 0.1. An empty signal
    // would divide zero by zero.
    return static_cast<float>(std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(s.size()));
}

// The engine is heard as an engine, not a whistle: strong harmonics of its firing frequency.
TEST(AudioClipsTest, EngineTonesAreRichInHarmonics) {
    struct Case {
        const char* name;
        float firing;
    } cases[] = {{AudioClips::kEngineLoop, 60.0f}, {AudioClips::kEngineLoopRival, 52.0f}};
    for (const Case& c : cases) {
        AudioClipPtr clip = AudioClips::Get(c.name);
        const float fundamental = ToneLevel(clip->data(), c.firing, clip->frequency());
        EXPECT_GT(fundamental, 0.05f) << c.name;
        // For a firing frequency of 60 Hz this covers 120 to 360 Hz, each needing more than a
        // twentieth of the fundamental's level.
        for (int k = 2; k <= 6; ++k)
            EXPECT_GT(ToneLevel(clip->data(), c.firing * k, clip->frequency()), fundamental * 0.05f)
                << c.name << " harmonic " << k;
        // Between the harmonics there is noise, not silence.
        EXPECT_GT(ToneLevel(clip->data(), c.firing * 3.25f, clip->frequency()), 1e-4f) << c.name;
    }
}

TEST(AudioClipsTest, UnknownNamesAreReported) {
    Log::ClearSink();
    // The failing lookup has to come before Add, which makes the same name resolve.
    EXPECT_EQ(AudioClips::Get("Kazoo"), nullptr);
    EXPECT_TRUE(Log::Contains("no audio clip \"Kazoo\""));
    AudioClips::Add(Sine("Kazoo", 440, 0.1f));
    EXPECT_NE(AudioClips::Get("Kazoo"), nullptr);
}

TEST_F(AudioTest, ASoundPlaysForItsLengthDividedByPitch) {
    struct Case {
        float pitch;
        int frames;  // 1 s clip at 60 frames a second
    } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
    source->clip = Sine("Tone", 440, 1.0f);
    for (const Case& c : cases) {
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // One frame of slack, since the end of the clip is noticed at frame granularity. At pitch
        // 2 the 1 s clip lasts 0.5 s, or 30 frames.
        EXPECT_NEAR(FramesUntilStopped(), c.frames, 1) << "pitch " << c.pitch;
    }
}

TEST_F(AudioTest, PitchChangesWhatIsHeardAndSlidesWhileLooping) {
    source->clip = Sine("Tone", 400, 1.0f);
    source->loop = true;
    backend->SetCapture(true);
    source->Play();
    Frames(60);
    // A reference to the growing capture, so later Frames calls extend what `out` shows without
    // fetching it again.
    const auto& out = backend->Captured();
    // Skips the first 0.1 s (4410 samples) so that the start does not colour the reading, then
    // measures half a second. The same offset after index 44100 skips the slide to the new pitch.
    EXPECT_NEAR(Frequency(out, 4410, 22050), 400.0f, 5.0f);
    source->pitch = 1.5f;
    Frames(60);
    EXPECT_NEAR(Frequency(out, 44100 + 4410, 22050), 600.0f, 8.0f);
    EXPECT_TRUE(source->isPlaying()) << "a looping sound runs past its end";
    // The change eases in over a few milliseconds rather than jumping in one sample.
    float firstSamples = Frequency(out, 44100, 64);
    // Over 64 samples a single crossing reads as about 345 Hz and two as about 689, so the limit
    // admits at most one crossing.
    EXPECT_LT(firstSamples, 600.0f);
}

TEST_F(AudioTest, MuteSilencesButKeepsPlaying) {
    source->clip = Sine("Tone", 300, 1.0f);
    backend->SetCapture(true);
    source->Play();
    Frames(6);
    source->mute = true;
    Frames(12);
    const auto& out = backend->Captured();
    EXPECT_GT(Rms(out, 0, 4410), 0.2f);
    // Twelve muted frames give 8820 samples and the last 4410 are measured, leaving the first 0.1
    // s for the mute to take effect.
    EXPECT_LT(Rms(out, out.size() - 4410, 4410), 1e-3f);
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;
    Frames(6);
    EXPECT_GT(Rms(out, out.size() - 2205, 2205), 0.2f);
}

TEST_F(AudioTest, GlobalPauseHoldsEverySoundExceptThoseThatIgnoreIt) {
    source->clip = Sine("Tone", 300, 0.5f);
    auto* menu = GameObject::Create("Menu")->AddComponent<AudioSource>();
    menu->ignoreListenerPause = true;
    menu->clip = Sine("Click", 300, 0.5f);
    source->Play();
    Frames(6);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // The position is read right after the pause is set; the fade may still move it a little,
    // hence the 0.05 s allowed below.
    const float held = source->time();
    menu->Play();
    Frames(60);
    EXPECT_TRUE(source->isPlaying()) << "paused, not stopped";
    EXPECT_NEAR(source->time(), held, 0.05f) << "holds after a short fade";
    EXPECT_FALSE(menu->isPlaying()) << "ignores the pause and played to its end";
    AudioListener::SetPause(false);
    Frames(6);
    // The application going to the background silences everything, whatever ignores the game's pause.
    engine.AppPause(true);
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    engine.AppPause(false);
    // The clip is 30 frames long: 6 played before the pause and 6 between the two pauses, which
    // leaves 18. Time spent in either pause must not count.
    EXPECT_NEAR(FramesUntilStopped(), 18, 3);
}

// Cutting a wave mid-swing clicks: stopping and pausing fade out within a few tens of milliseconds.
TEST_F(AudioTest, StopAndPauseFadeOutInsteadOfClicking) {
    for (bool pause : {false, true}) {
        source->clip = Sine("Tone", 300, 1.0f);
        source->loop = true;
        backend->SetCapture(true);
        source->Play();
        Frames(6);
        const auto& out = backend->Captured();
        // Output from this index on was mixed after the cut, whatever earlier rounds captured.
        const size_t cut = out.size();
        if (pause)
            AudioListener::SetPause(true);
        else
            source->Stop();
        // A stopped source reports that it is not playing at once, although its fade is still to
        // be mixed; a paused one still counts as playing.
        EXPECT_EQ(source->isPlaying(), pause);
        Frames(6);
        ASSERT_GE(out.size(), cut + 4410);
        // 110 samples are 2.5 ms. The next checks look 25 ms after the cut for a lower level and
        // 68 ms after it for exact zero, all within the 4410 samples of six frames.
        EXPECT_GT(Rms(out, cut, 110), 0.1f) << "the first few milliseconds still sound";
        EXPECT_LT(Rms(out, cut + 1100, 220), Rms(out, cut, 220)) << "and fade";
        EXPECT_EQ(Rms(out, cut + 3000, 1000), 0.0f) << "to silence";
        // Undoes both variants, so the second round starts unpaused and with no sound left over.
        AudioListener::SetPause(false);
        source->Stop();
        Frames(6);
    }
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
    source->clip = Sine("Loop", 200, 1.0f);
    source->loop = true;
    source->Play();
    AudioClipPtr beep = AudioClips::Get(AudioClips::kCountdownBeep);
    source->PlayOneShot(beep);
    source->PlayOneShot(beep, 0.5f);
    EXPECT_EQ(AudioSystem::Instance().PlayingVoiceCount(), 3);
    // The beep lasts 0.22 s, a little over 13 frames, so 20 frames outlast both copies.
    Frames(20);
    EXPECT_EQ(AudioSystem::Instance().PlayingVoiceCount(), 1) << "the beeps are over, the loop goes on";
    source->PlayOneShot(beep);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Holds with no frame in between: voices that are fading out after Stop are not counted as
    // playing.
    EXPECT_EQ(AudioSystem::Instance().PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, MoreSoundsThanVoicesStealTheOldestOneShot) {
    source->clip = Sine("Loop", 200, 1.0f);
    source->loop = true;
    source->Play();
    AudioClipPtr radio = AudioClips::Get(AudioClips::kRadioChatter1);
    // With the loop this asks for six sounds more than there are voices. No frame runs meanwhile,
    // so none can end by itself and the count must stay at the limit.
    for (int i = 0; i < backend->VoiceCount() + 5; ++i) source->PlayOneShot(radio);
    EXPECT_EQ(AudioSystem::Instance().PlayingVoiceCount(), backend->VoiceCount());
    source->Stop();
    // Every voice was busy a moment ago, so this shows that stopped voices can be taken again
    // straight away.
    source->PlayOneShot(radio);
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, OnlyAnActiveEnabledSourceSounds) {
    source->clip = Sine("Tone", 300, 1.0f);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Both ways of starting a sound are refused while the source is disabled, and the refusal is
    // logged.
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Log::Contains("the source is disabled or its object inactive"));
    source->SetEnabled(true);
    source->gameObject()->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);
    source->Play();
    Destroy(source->gameObject());
    // Destroy takes effect during a frame, so the voice count is checked after one has run.
    Frames(1);
    EXPECT_EQ(AudioSystem::Instance().PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* obj = nullptr;
    AudioSource* s = nullptr;
    // The fields are set after AddComponent, so the batch has to put off enabling until the lambda
    // returns; otherwise playOnAwake would be read while still unset.
    engine.BuildBatch([&] {
        obj = GameObject::Create("Siren");
        s = obj->AddComponent<AudioSource>();
        s->clip = Sine("Tone", 300, 1.0f);
        s->playOnAwake = true;
    });
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ASecondListenerIsReported) {
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    EXPECT_FALSE(Log::Contains("audio listeners"));
    auto* finishCam = GameObject::Create("FinishCam")->AddComponent<AudioListener>();
    EXPECT_TRUE(Log::Contains("there are 2 audio listeners switched on (FinishCam"));
    // The finish line's hand-over: the race camera's listener goes off, the finish camera's comes on.
    Log::ClearSink();
    // Both listeners go off before one comes back on, so at no step are two switched on and the
    // cleared log must stay clean.
    finishCam->SetEnabled(false);
    Find("Main Camera")->GetComponent<AudioListener>()->SetEnabled(false);
    finishCam->SetEnabled(true);
    EXPECT_FALSE(Log::Contains("audio listeners"));
}

TEST_F(AudioTest, MasterVolumeScalesEverything) {
    source->clip = Sine("Tone", 300, 1.0f);
    source->loop = true;
    backend->SetCapture(true);
    source->Play();
    Frames(6);
    AudioListener::SetVolume(0.25f);
    Frames(6);
    const auto& out = backend->Captured();
    // The last 4000 of 4410 samples leave out the first 9 ms after the change, where the volume
    // may still be sliding.
    float before = Rms(out, 0, 4000), after = Rms(out, out.size() - 4000, 4000);
    EXPECT_NEAR(after / before, 0.25f, 0.01f);
}

// A placed sound fades with distance from the listener and comes from its side.
TEST_F(AudioTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    source->clip = Sine("Tone", 300, 1.0f);
    source->loop = true;
    source->minDistance = 1.0f;
    source->maxDistance = 20.0f;
    struct Case {
        float distance, blend, gain;
    } cases[] = {{0.5f, 1, 1.0f}, {2, 1, 0.5f}, {10, 1, 0.1f}, {100, 1, 0.05f}, {10, 0, 1.0f}, {10, 0.5f, 0.55f}};
    const float full = 0.5f / std::sqrt(2.0f);  // RMS of the tone at full volume
    for (const Case& c : cases) {
        source->transform()->SetPosition({0, 0, c.distance});
        source->spatialBlend = c.blend;
        backend->SetCapture(true);
        source->Play();
        Frames(12);
        const auto& out = backend->Captured();
        EXPECT_NEAR(Rms(out, out.size() - 4410, 4410) / full, c.gain, 0.02f) << c.distance << " m, blend " << c.blend;
        source->Stop();
    }

    auto stereo = std::make_unique<NullAudioBackend>(kRate, 8, 2);
    NullAudioBackend* two = stereo.get();
    AudioSystem::Instance().SetBackend(std::move(stereo));
    source->spatialBlend = 1.0f;
    source->transform()->SetPosition({3, 0, 0});  // to the listener's right
    two->SetCapture(true);
    source->Play();
    Frames(12);
    double left = 0, right = 0;
    // Stereo samples are interleaved, left at even indices and right at odd ones. 8820 values are
    // the last 4410 frames, and starting at an even index keeps the sides apart.
    for (size_t i = two->Captured().size() - 8820; i + 1 < two->Captured().size(); i += 2) {
        left += std::fabs(two->Captured()[i]);
        right += std::fabs(two->Captured()[i + 1]);
    }
    EXPECT_LT(left, right * 0.01) << "fully to the right";
}

// A device opened on its own thread takes over from the silent back end the frame after it is ready:
// a looping engine goes on where it was on the new one, and the pause of the application reaches it.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundTakesOverThePlayingSounds) {
    source->clip = Sine("Loop", 220, 1.0f);
    source->loop = true;
    source->Play();
    Frames(30);  // half a second into the loop
    engine.AppPause(true);
    std::promise<void> release;
    // Shared because the opener captures it by value and a plain future cannot be copied.
    auto ready = release.get_future().share();
    NullAudioBackend* device = nullptr;
    AudioSystem& audio = AudioSystem::Instance();
    audio.OpenBackendInBackground([&, ready](std::string&) {
        ready.wait();  // the test says when the device is there
        auto d = std::make_unique<NullAudioBackend>(kRate);
        device = d.get();
        return std::unique_ptr<AudioBackend>(std::move(d));
    });
    Frames(3);
    EXPECT_EQ(&audio.Backend(), backend) << "the silent back end plays while the device opens";
    EXPECT_TRUE(audio.BackendOpening());
    // Has to come before WaitForBackend, since the opener is blocked on this promise and the wait
    // would not end. After the wait, `device` has been written by the opener and may be read here.
    release.set_value();
    audio.WaitForBackend();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(&audio.Backend(), device);
    EXPECT_FALSE(audio.BackendOpening());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.1f) << "carried on where it was";
    engine.AppPause(false);
    Frames(6);
    // Six frames add 0.1 s to the 0.5 s already played, so about 0.6 is expected; a position still
    // held by the pause would stay near 0.5.
    EXPECT_GT(source->time(), 0.55f);
}

TEST_F(AudioTest, WithoutADeviceTheGameWarnsAndStaysSilent) {
    AudioSystem& audio = AudioSystem::Instance();
    // An opener reports failure by returning null and filling in `error`, whose text becomes part
    // of the logged warning. The back end already installed stays in place.
    audio.OpenBackendInBackground([](std::string& error) {
        error = "no audio device";
        return std::unique_ptr<AudioBackend>();
    });
    audio.WaitForBackend();
    EXPECT_EQ(&audio.Backend(), backend);
    EXPECT_TRUE(Log::Contains("audio: no audio device; the game runs without sound"));
}

// A system that goes while its device is still opening waits for the opener and closes what it made.
TEST(AudioSystemTest, GoingAwayWhileADeviceOpensWaitsForItAndClosesIt) {
    struct Counted : NullAudioBackend {
        explicit Counted(int* closed) : closed(closed) {}
        ~Counted() override { ++*closed; }
        int* closed;
    };
    int closed = 0;
    {
        // A local system rather than Instance(), so that its destruction happens at the closing
        // brace and can be observed.
        AudioSystem audio;
        audio.OpenBackendInBackground(
            [&](std::string&) { return std::unique_ptr<AudioBackend>(new Counted(&closed)); });
    }
    // Exactly one: zero would mean the device was leaked or not waited for.
    EXPECT_EQ(closed, 1);
}

TEST_F(AudioTest, ReflectedStateReadsAndWritesByName) {
    const TypeInfo& t = source->Type();
    for (const char* name : {"pitch", "mute", "isPlaying", "volume", "clip", "loop", "spatialBlend"})
        EXPECT_NE(t.FindField(name), nullptr) << name;
    EXPECT_TRUE(t.FindField("pitch")->set(*source, Value(1.7f)));
    EXPECT_FLOAT_EQ(source->pitch, 1.7f);
    // Through reflection a clip is written and read as its name, and an unknown name makes the
    // setter return false.
    EXPECT_TRUE(t.FindField("clip")->set(*source, Value(AudioClips::kShiftClunk)));
    source->gameObject()->SendMessage("Play");
    EXPECT_TRUE(t.FindField("isPlaying")->get(*source).AsBool());
    EXPECT_EQ(t.FindField("clip")->get(*source).AsString(), AudioClips::kShiftClunk);
    EXPECT_FALSE(t.FindField("clip")->set(*source, Value("NoSuchSound")));
}

}  // namespace
}  // namespace sl
