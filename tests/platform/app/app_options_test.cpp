/*
 * Tests the application shell: reading the command line, the link between a window and the
 * application, the main loop's timing and the guard on frame times. Options are parsed into
 * AppOptions, which the main loop then takes to decide how long it runs. The back end, the quit
 * request, the frame statistics and the clock are static, so tests that set a back end or a quit
 * request also undo it.
 */
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

namespace sl {
namespace {

AppOptions Parse(const std::vector<std::string>& args, std::string* error = nullptr) {
    AppOptions o;
    std::string e;
    // EXPECT does not stop the test, so after a refused command line the caller still gets the
    // options as far as they were read.
    EXPECT_TRUE(ParseAppOptions(args, o, e)) << e;
    if (error) *error = e;
    return o;
}

TEST(AppOptions, ReadsEveryOption) {
    // An option the parser does not know is no failure: parsing succeeds and the word is collected
    // in extra.
    AppOptions o = Parse({"--headless", "--seed", "42", "--frame-dt", "0.05", "--seconds", "3", "--scene", "Garage",
                          "--profile-dir", "/tmp/p", "--log-file", "/tmp/l", "--platform", "android", "--screenshot",
                          "2.5:/tmp/a.png", "--unknown"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.frameDt, 0.05f);
    EXPECT_FLOAT_EQ(o.runSeconds, 3.0f);
    EXPECT_EQ(o.startScene, "Garage");
    EXPECT_EQ(o.profileDir, "/tmp/p");
    EXPECT_EQ(o.logFile, "/tmp/l");
    EXPECT_EQ(o.platform, PlatformKind::Android);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_FLOAT_EQ(o.screenshots[0].seconds, 2.5f);
    EXPECT_EQ(o.screenshots[0].path, "/tmp/a.png");
    EXPECT_EQ(o.extra, std::vector<std::string>{"--unknown"}) << "left for the caller to refuse";
}

TEST(AppOptions, AScriptRunsHeadlessUnlessAWindowIsAsked) {
    EXPECT_TRUE(Parse({"--script", "a.scn"}).headless);
    // An explicit --window wins over the headless run that a script implies.
    AppOptions windowed = Parse({"--script", "a.scn", "--window"});
    EXPECT_FALSE(windowed.headless);
    EXPECT_FALSE(Parse({}).headless);
    EXPECT_FLOAT_EQ(Parse({}).frameDt, 1 / 60.f);
}

TEST(AppOptions, BadValuesAreRefusedWithTheReason) {
    // Seeds cover the full unsigned 64-bit range, so one above the maximum and -1 must be refused
    // and not wrap around. 1e-30 and 3.4e38 are valid floats and fail the range check, whereas nan
    // and inf are refused earlier as not being numbers.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "--seed: \"x1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--frame-dt", "fast"}, "--frame-dt: \"fast\" is not a number"},
        {{"--frame-dt", "0"}, "--frame-dt: the frame time must be from 0.0001 to 1 second"},
        {{"--frame-dt", "1e-30"}, "--frame-dt: the frame time must be from 0.0001 to 1 second"},
        {{"--frame-dt", "3.4e38"}, "--frame-dt: the frame time must be from 0.0001 to 1 second"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"},
         "--seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {{"--profile-dir", ""}, "--profile-dir needs a folder"},
        {{"--frame-dt", "nan"}, "--frame-dt: \"nan\" is not a number"},
        {{"--frame-dt", "inf"}, "--frame-dt: \"inf\" is not a number"},
        {{"--seconds", "nan"}, "--seconds: \"nan\" is not a number"},
        {{"--seconds", "-2"}, "--seconds: expected 0 (one frame) or more, got \"-2\""},
        {{"--platform", "ios"}, "--platform: expected android or desktop, got \"ios\""},
        {{"--screenshot", "3"}, "--screenshot: expected SECONDS:PATH, got \"3\""},
        {{"--screenshot", "soon:/tmp/a.png"}, "--screenshot: \"soon\" is not a number"},
        {{"--script"}, "--script needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseAppOptions(c.args, o, error));
        // Compares the whole message, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, c.error);
    }
}

// The window reaches the application only through its host: the screen switch, quitting on close,
// and the back end let go when its window is destroyed (and only then).
TEST(ApplicationWindowHost, CarriesTheWindowsNeeds) {
    struct Window : PresentationBackend {
        bool PumpEvents() override { return true; }
        void Present() override {}
        bool RequestScreenshot(const std::string&) override { return false; }
    } window, other;
    WindowHost& host = Application::Host();
    Application::SetScreenSleepTimeout(true);
    EXPECT_TRUE(host.ScreenNeverSleeps());
    Application::SetScreenSleepTimeout(false);
    EXPECT_FALSE(host.ScreenNeverSleeps());

    Application::SetBackend(&window);
    // A window that is not the current back end must leave the current one in place.
    host.WindowDestroyed(other);
    EXPECT_EQ(Application::Backend(), &window);
    // The window is a local object, so the application would keep a dangling pointer if it were
    // not let go here.
    host.WindowDestroyed(window);
    EXPECT_EQ(Application::Backend(), nullptr);

    host.WindowClosed();
    EXPECT_TRUE(Application::QuitRequested());
    // Closing only records a request. It is static and would still stand in later tests if it were
    // not cleared.
    Application::ClearQuit();
}

TEST(MainLoop, SecondsZeroIsOneFrameAndThePresentCountsAsRender) {
    // sleep_for waits at least the given time, so each present takes 3 ms or more and the
    // statistics have a known lower bound.
    struct SlowWindow : PresentationBackend {
        int presents = 0;
        bool PumpEvents() override { return true; }
        void Present() override {
            ++presents;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        bool RequestScreenshot(const std::string&) override { return false; }
    } window;
    Engine engine;
    Application::SetBackend(&window);
    AppOptions o = Parse({"--headless", "--seconds", "0"});
    EXPECT_EQ(RunMainLoop(engine, o, nullptr), 0);
    // The window dies at the end of this test, so the static back end must give it up first.
    Application::Host().WindowDestroyed(window);
    EXPECT_EQ(window.presents, 1);
    EXPECT_GE(FrameStats::presentMs, 3.0);
    // The times are nested: present is part of render, and render is part of the frame.
    EXPECT_GE(FrameStats::renderMs, FrameStats::presentMs);
    EXPECT_GE(FrameStats::frameMs, FrameStats::renderMs);
    EXPECT_GE(FrameStats::cpuMs, 0.0);

    // -1 marks a run time that was not given; 0 could not serve, since it already means one frame.
    EXPECT_FLOAT_EQ(Parse({}).runSeconds, -1.0f) << "left out, the run lasts the default";
}

TEST(FrameTimeGuard, ANonFiniteFrameTimeCountsAsNoTime) {
    Engine engine;
    engine.Frame(0.1f);
    // Anything added to NaN stays NaN, so one such frame would spoil the clock for the rest of the
    // run. Both this frame and the negative one must leave it at 0.1.
    engine.Frame(std::numeric_limits<float>::quiet_NaN());
    engine.Frame(-1.0f);
    EXPECT_FLOAT_EQ(Time::time, 0.1f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 0.1f);
}

}  // namespace
}  // namespace sl
