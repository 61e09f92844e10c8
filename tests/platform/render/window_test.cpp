#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

class PauseProbe : public Component {
    SL_COMPONENT(PauseProbe)
public:
    std::vector<bool> reports;
    void OnAppPause(bool paused) override { reports.push_back(paused); }
};
SL_REGISTER(PauseProbe)
void PauseProbe::Reflect(ClassInfo<PauseProbe>& c) { c.Name("PauseProbe"); }

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const Image& img, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

// One hidden window under SDL's offscreen driver (CTest sets SDL_VIDEODRIVER=offscreen), shared by
// the tests of this program.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window_ = SdlWindow::Open(o, openError_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no GL window on this machine: " << openError_;
        window_->SetSize(1280, 720);
        Input::Reset();
        engine_ = std::make_unique<Engine>();
        renderer_ = std::make_unique<Renderer>(&window_->Backend());
        engine_->AddSystem(&input_);
        engine_->AddSystem(renderer_.get());
    }
    void TearDown() override {
        engine_.reset();
        renderer_.reset();
        Application::ClearQuit();
    }

    // Pumps, runs one frame and reads what it drew.
    Image Frame() {
        window_->PumpEvents();
        engine_->Frame(1 / 60.f);
        Image img;
        EXPECT_TRUE(window_->CaptureFrame(img));
        window_->Present();
        return img;
    }

    Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }

    static SdlWindow* window_;
    static std::string openError_;
    std::unique_ptr<Engine> engine_;
    InputSystem input_;
    std::unique_ptr<Renderer> renderer_;
};
SdlWindow* WindowTest::window_ = nullptr;
std::string WindowTest::openError_;

TEST_F(WindowTest, DrawsTheSceneAndOverlayInTheLetterboxedCanvas) {
    MakeCamera({0, 0, 1, 1});
    GameObject* box = GameObject::Create("Box");
    AddMeshRenderer(box, Mesh::Create(meshgen::Box({1, 1, 1})), Material::Create(ShaderKind::Unlit, Color::Red()));

    // A window wider than 16:9: the canvas keeps its shape, centred, with black bars at the sides.
    window_->SetSize(1600, 720);
    OverlayDrawList().AddQuad({0, 0}, {100, 100}, Color::Green());
    Image img = Frame();
    ASSERT_EQ(img.width, 1600);
    ASSERT_EQ(img.height, 720);
    Rgb bar = PixelAt(img, 60, 360);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "left bar";
    Rgb sky = PixelAt(img, 160 + 200, 600);
    EXPECT_GT(sky.b, 200) << "the camera's clear colour fills the canvas";
    Rgb centre = PixelAt(img, 800, 360);
    EXPECT_GT(centre.r, 200) << "the box straight ahead";
    EXPECT_LT(centre.g, 50);
    // Canvas (0,0)-(100,100) is the top-left corner of the canvas, not of the window.
    Rgb overlay = PixelAt(img, 160 + 50, 50);
    EXPECT_GT(overlay.g, 200);
    EXPECT_LT(overlay.b, 50);
    Rgb beside = PixelAt(img, 160 + 150, 50);
    EXPECT_GT(beside.b, 200);
}

TEST_F(WindowTest, ReuploadsAnOverlayPictureOnlyWhenItsVersionChanges) {
    MakeCamera(Color::Black());
    auto pic = Image::Create(4, 4, 0xFF0000FFu);
    auto draw = [&] {
        OverlayDrawList().AddQuad({0, 0}, {200, 200}, Color::White(), pic);
        return PixelAt(Frame(), 100, 100);
    };
    EXPECT_GT(draw().r, 200);
    for (size_t i = 0; i < pic->pixels.size(); i += 4) {
        pic->pixels[i] = 0;
        pic->pixels[i + 1] = 255;
    }
    EXPECT_GT(draw().r, 200) << "unchanged version: the uploaded copy is drawn";
    ++pic->version;
    Rgb after = draw();
    EXPECT_GT(after.g, 200);
    EXPECT_LT(after.r, 50);
}

TEST_F(WindowTest, WritesAScreenshotOfTheNextPresentedFrame) {
    MakeCamera({1, 1, 0, 1});
    fs::path dir = fs::temp_directory_path() / ("sl_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path good = dir / "frame.png";
    fs::path bad = dir / "missing" / "frame.png";
    ASSERT_TRUE(window_->RequestScreenshot(good.string()));
    ASSERT_TRUE(window_->RequestScreenshot(bad.string()));
    Frame();
    Image shot;
    std::string error;
    ASSERT_TRUE(ReadPng(good.string(), shot, error)) << error;
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    Rgb p = PixelAt(shot, 640, 360);
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 200);
    EXPECT_LT(p.b, 50);
    // A folder that does not exist: reported, and nothing is left behind.
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_FALSE(fs::exists(bad.string() + ".part"));
    EXPECT_FALSE(window_->ScreenshotError().empty());
    fs::remove_all(dir);
}

void Push(Uint32 type, const std::function<void(SDL_Event&)>& fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 what) {
    Push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; });
}

TEST_F(WindowTest, FocusLossAndMinimisingPauseOnceAndResumeOnce) {
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    engine_->Frame(1 / 60.f);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true}));
    EXPECT_TRUE(engine_->Paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true})) << "still without focus";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true, false}));
    EXPECT_FALSE(engine_->Paused());
}

TEST_F(WindowTest, FeedsKeysMouseFingersAndPadsIntoInput) {
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_W; });
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_F3; });
    Push(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 300;
        e.button.y = 200;
    });
    Push(SDL_FINGERDOWN, [](SDL_Event& e) {
        e.tfinger.fingerId = 77;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
    });
    Push(SDL_CONTROLLERAXISMOTION, [](SDL_Event& e) {
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = -32767;
    });
    Push(SDL_CONTROLLERAXISMOTION, [](SDL_Event& e) {
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        e.caxis.value = 2000;  // inside the dead zone
    });
    Push(SDL_CONTROLLERBUTTONDOWN, [](SDL_Event& e) { e.cbutton.button = SDL_CONTROLLER_BUTTON_A; });
    Push(SDL_TEXTINPUT, [](SDL_Event& e) { SDL_strlcpy(e.text.text, "zr3", sizeof e.text.text); });
    ASSERT_TRUE(window_->PumpEvents());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::F3));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 200));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(640, 180));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0.0f);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::TextTyped(), "zr3");

    Push(SDL_MOUSEMOTION, [](SDL_Event& e) {
        e.motion.x = 320;
        e.motion.y = 210;
    });
    Push(SDL_FINGERUP, [](SDL_Event& e) {
        e.tfinger.fingerId = 77;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
    });
    window_->PumpEvents();
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(WindowTest, ClosingTheWindowQuits) {
    Push(SDL_QUIT, [](SDL_Event&) {});
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace sl
