// The script driver's touches on the real widget toolkit: a tap is routed like a finger, so a covered
// or disabled button does nothing.
#include "platform/app/script_runner.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

int gGoClicks = 0, gCoveredClicks = 0, gOffClicks = 0;

// Go (a button), Covered (a button under a later pop-up's input blocker), Off (a disabled button).
void BuildButtons() {
    ui::MakeButton(nullptr, "Go", ui::At(100, 100, 200, 60), "GO", ui::style::kAccent, [] { ++gGoClicks; });
    ui::MakeButton(nullptr, "Covered", ui::At(400, 100, 200, 60), "UNDER", ui::style::kAccent,
                   [] { ++gCoveredClicks; });
    ui::MakeInputBlocker(ui::MakeNode(nullptr, "Popup", ui::At(380, 80, 240, 100)), "Blocker");
    Button* off =
        ui::MakeButton(nullptr, "Off", ui::At(700, 100, 200, 60), "OFF", ui::style::kAccent, [] { ++gOffClicks; });
    off->isEnabled = false;
}
SceneRegistrar gButtons("ScriptButtons", &BuildButtons);

class ScriptOnWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        gGoClicks = gCoveredClicks = gOffClicks = 0;
        Input::Reset();
        Input::SetWindowSize(1920, 1080);  // the canvas is scaled; taps land on the widget's pixels
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        engine.LoadSceneNow("ScriptButtons");
        engine.Frame(1 / 60.f);
    }
    int Run(const std::string& text) {
        ScriptRunner runner(engine);
        runner.SetOutput([](const std::string&) {});
        int code = runner.Run("buttons.scn", text);
        report = runner.Report();
        return code;
    }
    Engine engine;
    InputSystem input;
    UiSystem ui;
    std::string report;
};

TEST_F(ScriptOnWidgets, TapClicksAButton) {
    ASSERT_EQ(Run("tap name:Go\nexpect label path:Go/Label \"GO\""), 0) << report;
    EXPECT_EQ(gGoClicks, 1);
}

TEST_F(ScriptOnWidgets, PressAndReleaseAreTheTwoHalvesOfATap) {
    Button* go = engine.Find("Go")->GetComponent<Button>();
    long pressedAt = -1, clickedAt = -1;
    go->AddOnPress([&] { pressedAt = Time::frameCount; });
    go->AddOnClick([&] { clickedAt = Time::frameCount; });
    ASSERT_EQ(Run("press name:Go\nframes 3\nrelease name:Go"), 0) << report;
    EXPECT_EQ(gGoClicks, 1);
    EXPECT_EQ(clickedAt - pressedAt, 4) << "the press frame, three frames held, the release frame";
}

TEST_F(ScriptOnWidgets, ACoveredButtonDoesNothing) {
    ASSERT_EQ(Run("tap name:Covered"), 0) << report;
    EXPECT_EQ(gCoveredClicks, 0);
}

TEST_F(ScriptOnWidgets, ADisabledButtonDoesNothing) {
    ASSERT_EQ(Run("tap name:Off\nset name:Off Button.isEnabled true\ntap name:Off"), 0) << report;
    EXPECT_EQ(gOffClicks, 1);
}

}  // namespace
}  // namespace sl
