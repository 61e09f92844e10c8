#include "platform/anim/animation_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>

namespace sl {
namespace {

namespace fs = std::filesystem;

// The game's engine systems around one render back end, in the game's order.
struct ShowcaseRun {
    Engine engine;
    InputSystem input;
    UiSystem ui;
    Renderer renderer;
    explicit ShowcaseRun(RenderBackend* backend) : renderer(backend) {
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        engine.AddSystem(&AnimationSystem::Instance());
        engine.AddSystem(&renderer);
        engine.AddSystem(&AudioSystem::Instance());
    }
};

// The whole scene with the null back ends: cameras render every frame and see the stage, the
// ring's animation runs and the engine sound plays.
TEST(ShowcaseTest, RunsHeadlessOnTheNullBackEnds) {
    NullRenderBackend backend;
    ShowcaseRun run(&backend);
    Engine& engine = run.engine;
    ASSERT_TRUE(engine.LoadSceneNow("Showcase"));
    GameObject* ring = engine.Find("TurntableRing");
    ASSERT_NE(ring, nullptr);
    Color before = ring->GetComponent<MeshRenderer>()->material->color();
    for (int i = 0; i < 120; ++i) engine.Frame(1 / 60.f);
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->renderCount, 120);
    EXPECT_GT(backend.itemsDrawn / 120, 20) << "car, floor, lamps in view";
    EXPECT_GE(engine.FindObjectsOfType<Widget>().size(), 200u) << "the gallery's widgets";
    EXPECT_GT(backend.lastOverlayTriangles, 2000u) << "the widgets reach the overlay";
    EXPECT_NE(ring->GetComponent<MeshRenderer>()->material->color(), before);
    auto* sound = engine.Find("ShowcaseCar")->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
}

// Under SDL's offscreen driver: the rendered frame written as a PNG is a real picture, and every
// label's rectangle holds pixels of the label's colour (its text was drawn where the label is).
// Once through desktop GL and once through GL ES, the phone's path.
class ShowcaseRenderTest : public ::testing::TestWithParam<GlApi> {};

TEST_P(ShowcaseRenderTest, RendersToAPictureWithTheLabelsText) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.api = GetParam();
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(o, error);
    if (!window) GTEST_SKIP() << "no such GL window on this machine: " << error;
    EXPECT_EQ(window->Dialect(), GetParam() == GlApi::Es ? ShaderDialect::Es300 : ShaderDialect::Desktop330);
    fs::path shot = fs::temp_directory_path() / ("sl_showcase_" + std::to_string(::getpid()) + ".png");
    struct PlainLabel {
        std::string name;
        UiRect rect;
        Color color;
    };
    std::vector<PlainLabel> labels;
    {
        ShowcaseRun run(&window->Backend());
        Engine& engine = run.engine;
        ASSERT_TRUE(engine.LoadSceneNow("Showcase"));
        for (int i = 0; i < 60; ++i) {  // the stats card has slid in by then
            window->PumpEvents();
            engine.Frame(1 / 60.f);
            if (i == 59) window->RequestScreenshot(shot.string());
            window->Present();
        }
        // Labels in one opaque colour, without mark-up, that nothing dims.
        for (Label* l : engine.FindObjectsOfType<Label>()) {
            if (l->processedText().empty() || l->processedText() != l->text || l->color.a < 1) continue;
            GameObject* parent = l->gameObject()->Parent();
            if (parent && parent->GetComponentInChildren<InputBlocker>()) continue;  // dimmed on purpose
            auto* rt = l->gameObject()->GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr) << l->gameObject()->Name();
            labels.push_back({l->gameObject()->Name(), rt->CanvasBounds(), l->color});
        }
    }
    ASSERT_GT(labels.size(), 20u);
    Image img;
    ASSERT_TRUE(ReadPng(shot.string(), img, error)) << error;
    fs::remove(shot);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Many distinct colours over the frame, and the red car in the middle.
    std::set<uint32_t> colours;
    int red = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
            uint8_t r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
            colours.insert((uint32_t{r} >> 3) << 10 | (uint32_t{g} >> 3) << 5 | (uint32_t{b} >> 3));
            bool centre = x > 400 && x < 880 && y > 200 && y < 560;
            if (centre && r > 120 && r > 2 * g && r > 2 * b) ++red;
        }
    EXPECT_GT(colours.size(), 100u) << "a blank or flat frame has a handful";
    EXPECT_GT(red, 400) << "the car's paint";

    // The canvas fills the 1280x720 frame, so canvas units are pixels here.
    for (const PlainLabel& l : labels) {
        int hits = 0;
        for (int y = std::max(0, static_cast<int>(l.rect.y)); y < std::min(720, static_cast<int>(l.rect.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(l.rect.x)); x < std::min(1280, static_cast<int>(l.rect.xMax()));
                 ++x) {
                size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
                int dr = img.pixels[i] - static_cast<int>(l.color.r * 255);
                int dg = img.pixels[i + 1] - static_cast<int>(l.color.g * 255);
                int db = img.pixels[i + 2] - static_cast<int>(l.color.b * 255);
                if (dr * dr + dg * dg + db * db < 40 * 40) ++hits;
            }
        EXPECT_GE(hits, 8) << "label " << l.name << " shows no pixels of its colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, ShowcaseRenderTest, ::testing::Values(GlApi::Desktop, GlApi::Es),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Es ? "GlEs" : "DesktopGl";
                         });

}  // namespace
}  // namespace sl
