/*
 * Builds small screens in a hidden GL window, runs the engine on them and checks the captured
 * pixels. The fixture owns the window, engine and systems. Each test creates widgets, steps frames
 * and then counts pixels near an expected colour in boxes given in canvas units. Those boxes are
 * worked out from the layout calls, so moving a widget means moving its box too. Setup skips the
 * test when no window or fonts are available.
 */
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/font.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace sl {
namespace {

struct Rgba {
    // Channels are held as int so that differences can go negative before std::abs.
    int r, g, b, a;
};

Rgba PixelAt(const Image& img, int x, int y) {
    // Rows are packed at four bytes a pixel from the top: with a width of 1280, pixel (2, 1)
    // starts at byte (1280 + 2) * 4 = 5128. There is no bounds check, so callers must stay inside
    // the image.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.pixels[i + 3]};
}

// Pixels of a canvas box (1 unit = 1 pixel at 1280x720) close to a colour.
int CountNear(const Image& img, const UiRect& box, Rgba c, int tolerance) {
    int n = 0;
    // The box is half-open, so one 20 units high covers exactly 20 rows.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x) {
            Rgba p = PixelAt(img, x, y);
            // Each channel is judged alone and alpha is ignored. Gold (255, 204, 46) with
            // tolerance 40 accepts green from 164 to 244.
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                std::abs(p.b - c.b) <= tolerance)
                ++n;
        }
    return n;
}

// A finished screen drawn for real in a hidden window under the offscreen driver.
class ScreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window_ = SdlWindow::Open(o, error);
        if (!window_) GTEST_SKIP() << "no GL window on this machine: " << error;
        if (!Fonts::Available()) GTEST_SKIP() << "DejaVu fonts not installed";
        window_->SetSize(1280, 720);
        Input::Reset();
        Input::SetWindowSize(1280, 720);
        engine_ = std::make_unique<Engine>();
        // The renderer keeps using the window's backend, so the window has to outlive it.
        renderer_ = std::make_unique<Renderer>(&window_->Backend());
        engine_->AddSystem(&input_);
        engine_->AddSystem(&ui_);
        engine_->AddSystem(renderer_.get());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->backgroundColor = {0.18f, 0.2f, 0.28f, 1};
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no engine was made. Systems are detached
        // while they and the engine are still alive.
        if (engine_) {
            engine_->RemoveSystem(renderer_.get());
            engine_->RemoveSystem(&ui_);
            engine_->RemoveSystem(&input_);
        }
        engine_.reset();
        renderer_.reset();
        window_.reset();
    }
    Image Frame() {
        engine_->Frame(1 / 60.f);
        Image img;
        // Capture comes before Present, because a GL back buffer has no defined content after the
        // swap.
        EXPECT_TRUE(window_->CaptureFrame(img));
        window_->Present();
        return img;
    }
    void Save(const Image& img, const char* name) {
        // Pictures are written only when SL_UI_SHOTS names a directory; the pixel checks don't
        // depend on them.
        const char* dir = std::getenv("SL_UI_SHOTS");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(WritePng(std::string(dir) + "/" + name, img, error)) << error;
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
    InputSystem input_;
    UiSystem ui_;
};

TEST_F(ScreenRenderTest, FinishMenuShowsItsPanelTextAndBars) {
    // Centred on 1280x720, the panel spans x 360 to 920 and y 150 to 570. A child at (40, 100)
    // therefore starts at (400, 250), the box used for the body text below.
    Sprite* panel = ui::MakePanel(nullptr, "FinishMenu", ui::Centered(560, 420));
    ui::MakeLabel(panel, "Title", ui::At(0, 24, 560, 56).Anchor({0.5f, 0}), "YOU WIN", ui::style::kTitleSize,
                  ui::style::kGold)
        ->bold = true;
    ui::MakeLabel(panel, "Earnings", ui::At(40, 100, 480, 40),
                  "Cash [33DD55FF]+12,500[-]   Mod points [00C8FFFF]+40[-]", ui::style::kBodySize);
    ui::MakeLabel(panel, "Tip", ui::At(40, 150, 480, 70),
                  "Shift in the green band for a perfect shift and a cash bonus on every gear.", ui::style::kSmallSize,
                  ui::style::kTextDim, TextAlign::TopLeft);
    ui::MakeProgressBar(panel, "Season", ui::At(40, 236, 480, 18), 0.62f);
    Sprite* gauge = ui::MakeSprite(panel, "Gauge", ui::At(40, 276, 64, 64), ui::style::kAccentAlt);
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillAmount = 0.7f;
    // Half of the 64 unit side, which makes the gauge a full circle before the radial fill cuts
    // it.
    gauge->cornerRadius = 32;
    ui::MakeButton(panel, "Continue", ui::At(0, 28, 240, 64).Anchor({0.5f, 1}), "CONTINUE");
    ui::MakeButton(panel, "Retry", ui::At(28, 28, 120, 64).Anchor({1, 1}), "RETRY", ui::style::kPanelRaised);

    Frame();
    // The first frame's picture is dropped; the checks read the second one.
    Image img = Frame();
    Save(img, "finish_menu.png");

    // The title's box holds gold text pixels; the body text is white.
    UiRect title{380, 174, 520, 56};
    EXPECT_GT(CountNear(img, title, {255, 204, 46, 255}, 40), 200);
    EXPECT_GT(CountNear(img, {400, 250, 480, 40}, {255, 255, 255, 255}, 30), 50);
    // The marked-up green amount is drawn green.
    EXPECT_GT(CountNear(img, {400, 250, 480, 40}, {51, 221, 85, 255}, 50), 20);
    // The panel darkens the background inside it, and leaves it alone outside.
    Rgba inside = PixelAt(img, 380, 400), outside = PixelAt(img, 200, 400);
    // x 380 is 20 units inside the panel's left edge and x 200 is well outside it. The margin of
    // 60 is over the three channels summed.
    EXPECT_LT(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b - 60);
    // The button is orange under its caption.
    EXPECT_GT(CountNear(img, {530, 478, 220, 20}, {255, 115, 13, 255}, 70), 500);

    // The debug overlay sits in the top-left corner, over everything, with white text.
    ui_.Overlay().visible = true;
    Frame();
    Image withOverlay = Frame();
    Save(withOverlay, "debug_overlay.png");
    // The same box had no white before the overlay was shown, so the white found next must come
    // from the overlay.
    EXPECT_EQ(CountNear(img, {24, 20, 200, 20}, {255, 255, 255, 255}, 30), 0);
    EXPECT_GT(CountNear(withOverlay, {24, 20, 200, 20}, {255, 255, 255, 255}, 30), 50);
}

TEST_F(ScreenRenderTest, FocusedButtonIsRingedInWhite) {
    Sprite* panel = ui::MakePanel(nullptr, "Card", ui::Centered(560, 300));
    ui::MakeButton(panel, "Continue", ui::At(40, 0, 220, 64).Anchor({0, 0.5f}), "CONTINUE");
    ui::MakeButton(panel, "Back", ui::At(40, 0, 220, 64).Anchor({1, 0.5f}), "BACK", ui::style::kPanelRaised);
    Frame();
    // The ring runs 4 to 7 units outside the button's edge; the strip above CONTINUE (400..620 x 328..392).
    const UiRect aboveFirst{420, 322, 180, 2}, aboveSecond{680, 322, 180, 2};
    // The buttons span x 400 to 620 and 660 to 880. Each strip is 180 by 2, or 360 pixels, and
    // lies within the ring's rows, so a count above 300 means an almost unbroken line.
    Image before = Frame();
    EXPECT_EQ(CountNear(before, aboveFirst, {255, 255, 255, 255}, 30), 0);
    Input::PushKey(Key::Right, true);
    Frame();
    // The release makes the later push a new press instead of a key still held.
    Input::PushKey(Key::Right, false);
    Image shown = Frame();
    Save(shown, "focus_mark.png");
    EXPECT_GT(CountNear(shown, aboveFirst, {255, 255, 255, 255}, 30), 300)
        << "the first key shows the focus on CONTINUE";
    EXPECT_EQ(CountNear(shown, aboveSecond, {255, 255, 255, 255}, 30), 0);
    Input::PushKey(Key::Right, true);
    Frame();
    Input::PushKey(Key::Right, false);
    Image moved = Frame();
    Save(moved, "focus_moved.png");
    // The ring must leave the first button as well as reach the second.
    EXPECT_EQ(CountNear(moved, aboveFirst, {255, 255, 255, 255}, 30), 0);
    EXPECT_GT(CountNear(moved, aboveSecond, {255, 255, 255, 255}, 30), 300);
}

}  // namespace
}  // namespace sl
