/*
 * Turns the F3 overlay on and off through pushed key events and frames, and checks that UI
 * geometry is drawn only while it is visible. The timing counters are set by hand after the last
 * frame, so no frame runs between writing them and reading the overlay's lines.
 */
#include "platform/core/frame_stats.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/markup.h"

#include "ui_fixture.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

using DebugOverlayTest = UiTest;

TEST_F(DebugOverlayTest, OffUntilF3AndThenShowsTheFrameSplit) {
    DrawList2D list;
    ui.FillDrawList(list);
    EXPECT_TRUE(list.Indices().empty());
    EXPECT_FALSE(ui.Overlay().visible);

    Input::PushKey(Key::F3, true);
    Frame();
    EXPECT_TRUE(ui.Overlay().visible);
    Input::PushKey(Key::F3, false);
    Frame();
    EXPECT_TRUE(ui.Overlay().visible);  // held or released, one press is one toggle

    GameObject::Create("Car");
    FrameStats::logicMs = 1.25;
    FrameStats::physicsMs = 0.5;
    FrameStats::renderMs = 3.0;
    FrameStats::frameMs = 4.75;
    FrameStats::cpuMs = 2.5;
    // 40 samples of 0.02 s make 0.8 s at 50 FPS. The check accepts 47.5 to 52.5, so the text
    // search below starts after the number.
    for (int i = 0; i < 40; ++i) ui.Overlay().Sample(1.0f / 50.0f);
    auto lines = ui.Overlay().Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(ui.Overlay().FramesPerSecond(), 50.0f, 2.5f);
    EXPECT_NE(lines[0].find(" FPS   frame 4.75 ms wall, 2.50 ms CPU"), std::string::npos) << lines[0];
    EXPECT_EQ(StripMarkup(lines[1]), "logic 1.25 ms  physics 0.50 ms  render 3.00 ms");
    EXPECT_EQ(lines[2], "objects " + std::to_string(engine.ObjectCount()));
    EXPECT_EQ(lines[3], "scene (none)");

    ui.FillDrawList(list);
    EXPECT_FALSE(list.Indices().empty());

    Input::PushKey(Key::F3, true);
    Frame();
    EXPECT_FALSE(ui.Overlay().visible);
}

}  // namespace
}  // namespace sl
