/*
 * Drives a real SDL window and its GL back end from end to end. Events pushed into SDL's queue are
 * turned by PumpEvents into input, pauses and calls to the host, while engine frames are read back
 * as pixels and compared by colour. One hidden window serves the whole suite, but each test gets a
 * new engine and renderer. Settings that live outside the fixture, such as the fog or the quality
 * level, outlast a test, so whoever changes them puts them back.
 */
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace sl {
namespace {

namespace fs = std::filesystem;

// Keeps every pause report in order, so a test notices a doubled or missing one and not just a
// wrong final state.
class PauseProbe : public Component {
    SL_COMPONENT(PauseProbe)
public:
    std::vector<bool> reports;
    void OnAppPause(bool paused) override { reports.push_back(paused); }
};
SL_REGISTER(PauseProbe)
void PauseProbe::Reflect(ClassInfo<PauseProbe>& c) { c.Name("PauseProbe"); }

// Ints, so that channels can be summed and subtracted freely; alpha is dropped.
struct Rgb {
    int r, g, b;
};

// Pixels are four bytes each, row after row without gaps, with row 0 at the top. In an image 1600
// wide, (60, 360) starts at byte (360 * 1600 + 60) * 4 = 2304240. There is no range check, so
// callers must keep x and y inside the image.
Rgb PixelAt(const Image& img, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

// Stands in for the application the window reports to.
struct FakeHost : WindowHost {
    bool screenOn = false;
    int closed = 0;
    // Not reset between tests, unlike closed, so the suite's teardown compares it with its value
    // just before the window is deleted.
    int destroyed = 0;
    bool ScreenNeverSleeps() const override { return screenOn; }
    void WindowClosed() override { ++closed; }
    void WindowDestroyed(PresentationBackend&) override { ++destroyed; }
};

// One hidden window under SDL's offscreen driver (CTest sets SDL_VIDEODRIVER=offscreen), shared by
// the tests of this program.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        // The window reports to the host even while it is being deleted, so the host is a static
        // that outlives it.
        o.host = &host_;
        // The suite takes over ownership and deletes the window in TearDownTestSuite. If opening
        // fails the pointer is null, and SetUp skips each test with the error kept here.
        window_ = SdlWindow::Open(o, openError_).release();
    }
    static void TearDownTestSuite() {
        int destroyedBefore = host_.destroyed;
        delete window_;
        EXPECT_EQ(host_.destroyed, destroyedBefore + (window_ ? 1 : 0)) << "the host hears that the window is gone";
        window_ = nullptr;
    }
    void SetUp() override {
        // TearDown still runs after a skip, with engine and renderer empty; resetting an empty
        // pointer does nothing.
        if (!window_) GTEST_SKIP() << "no GL window on this machine: " << openError_;
        // Tests resize the shared window. At 1280x720 a canvas point and a window pixel are the
        // same, which most tests rely on.
        window_->SetSize(1280, 720);
        // Input is global, so keys and touches left held by one test would show up in the next.
        Input::Reset();
        engine_ = std::make_unique<Engine>();
        renderer_ = std::make_unique<Renderer>(&window_->Backend());
        engine_->AddSystem(&input_);
        engine_->AddSystem(renderer_.get());
    }
    void TearDown() override {
        // The engine holds plain pointers to its systems, so it goes before the renderer. Left to
        // the order of the members, the renderer, declared last, would go first.
        engine_.reset();
        renderer_.reset();
        host_.closed = 0;
    }

    // Pumps, runs one frame and reads what it drew.
    Image Frame() {
        window_->PumpEvents();
        engine_->Frame(1 / 60.f);
        Image img;
        // Has to come before Present: once the buffers are swapped, the content of the back buffer
        // is undefined.
        EXPECT_TRUE(window_->CaptureFrame(img));
        window_->Present();
        return img;
    }

    Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        // Unrotated, the camera looks along +z, so the origin is five units ahead in the middle of
        // the picture.
        go->transform()->SetPosition({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }

    // Static because gtest makes a new fixture object for every test, while the window is opened
    // once.
    static SdlWindow* window_;
    static FakeHost host_;
    static std::string openError_;
    std::unique_ptr<Engine> engine_;
    InputSystem input_;
    std::unique_ptr<Renderer> renderer_;
};
SdlWindow* WindowTest::window_ = nullptr;
FakeHost WindowTest::host_;
std::string WindowTest::openError_;

// At 1600x720 the height decides the scale, 720 / 720 = 1, so the canvas is 1280 pixels wide with
// a bar of (1600 - 1280) / 2 = 160 on each side. That is the 160 added to the canvas positions
// below.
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
    // Past the quad's edge at 100, so the camera's blue shows again.
    Rgb beside = PixelAt(img, 160 + 150, 50);
    EXPECT_GT(beside.b, 200);
}

TEST_F(WindowTest, ReuploadsAnOverlayPictureOnlyWhenItsVersionChanges) {
    MakeCamera(Color::Black());
    // The lowest byte is red, as the pixels are stored in the order r, g, b, a: 0xFF0000FF is
    // opaque red.
    auto pic = Image::Create(4, 4, 0xFF0000FFu);
    // The quad is queued anew for each frame.
    auto draw = [&] {
        OverlayDrawList().AddQuad({0, 0}, {200, 200}, Color::White(), pic);
        return PixelAt(Frame(), 100, 100);
    };
    EXPECT_GT(draw().r, 200);
    // Turns the picture from red to green but leaves its version alone for now.
    for (size_t i = 0; i < pic->pixels.size(); i += 4) {
        pic->pixels[i] = 0;
        pic->pixels[i + 1] = 255;
    }
    EXPECT_GT(draw().r, 200) << "unchanged version: the uploaded copy is drawn";
    // The version is what tells the back end of new contents; changed pixels alone go unnoticed,
    // as the draw before this shows.
    ++pic->version;
    Rgb after = draw();
    EXPECT_GT(after.g, 200);
    EXPECT_LT(after.r, 50);
}

// An overlay seen twice is kept and drawn from its copy after that, over whatever the camera shows
// now; anything that changes in it (a colour, a picture's contents, the canvas) draws it anew.
TEST_F(WindowTest, AnUnchangedOverlayIsDrawnFromItsKeptCopyUntilItChanges) {
    Camera* cam = MakeCamera({0.2f, 0.4f, 0.6f, 1});
    auto pic = Image::Create(4, 4, 0xFF00FFFFu);  // yellow
    // Half clear, so that the scene behind takes part in the result. A kept copy that had caught
    // the scene along with the overlay would give itself away below.
    Color panel{1, 0, 0, 0.5f};
    auto frame = [&] {
        OverlayDrawList().AddQuad({100, 100}, {300, 300}, panel);
        OverlayDrawList().AddQuad({400, 100}, {500, 200}, Color::White(), pic);
        Image img = Frame();
        return std::pair{img, window_->Backend().LastFrameStats().overlayFromCache};
    };
    // Blending from the kept copy may round differently from drawing directly, so two steps per
    // channel are allowed.
    auto near = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    // The first frame draws the overlay, the second finds it unchanged and keeps a copy, and the
    // third is the first to use that copy.
    auto [first, cached1] = frame();
    auto [second, cached2] = frame();
    auto [third, cached3] = frame();
    EXPECT_FALSE(cached1);
    EXPECT_FALSE(cached2) << "seen twice: drawn, and kept";
    ASSERT_TRUE(cached3);
    // One point in the panel, one in the picture and one outside both, where the copy must leave
    // the scene as it is.
    for (auto [x, y] : {std::pair{200, 200}, {450, 150}, {700, 500}})
        EXPECT_TRUE(near(PixelAt(third, x, y), PixelAt(first, x, y))) << "the copy looks as the drawn overlay at " << x;

    // Only the scene changes here, so the copy stays valid. Half of the full green behind the
    // panel comes to about 127, as does the panel's own red, both above the 100 asked for.
    cam->backgroundColor = {0, 1, 0, 1};
    auto [behind, cachedBehind] = frame();
    EXPECT_TRUE(cachedBehind);
    EXPECT_GT(PixelAt(behind, 200, 200).g, 100) << "the new view shows through the half-clear panel";
    EXPECT_GT(PixelAt(behind, 200, 200).r, 100);

    // The changes pile up and are not undone, so the last frame can check all three together.
    const auto changes = std::vector<std::function<void()>>{
        [&] {
            panel = {0, 0, 1, 1};
        },
        [&] {
            for (size_t i = 0; i < pic->pixels.size(); i += 4) pic->pixels[i + 1] = 0;  // yellow to red
            ++pic->version;
        },
        [&] { window_->SetSize(960, 540); },  // a smaller canvas
    };
    // A canvas point's pixel in a frame of any size (the canvas letterboxed in it).
    auto at = [](const Image& img, float x, float y) {
        // At 960x540 the scale is min(0.75, 0.75) = 0.75 without bars, so canvas point (200, 200)
        // is pixel (150, 150).
        const float scale = std::min(img.width / 1280.0f, img.height / 720.0f);
        return PixelAt(img, static_cast<int>((img.width - 1280 * scale) / 2 + x * scale),
                       static_cast<int>((img.height - 720 * scale) / 2 + y * scale));
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        // Makes sure that a kept copy is in use when the change comes.
        frame();
        changes[i]();
        auto [changed, cachedChanged] = frame();
        EXPECT_FALSE(cachedChanged);
        // The changed overlay is seen a second time here, which is when its new copy is kept for
        // the next frame.
        frame();
        auto [again, cachedAgain] = frame();
        EXPECT_TRUE(cachedAgain);
        for (auto [x, y] : {std::pair{200.0f, 200.0f}, {450.0f, 150.0f}})
            EXPECT_TRUE(near(at(again, x, y), at(changed, x, y)));
    }
    auto [last, cachedLast] = frame();
    EXPECT_EQ(last.width, 960);
    EXPECT_GT(at(last, 200, 200).b, 200) << "the panel's new colour";
    EXPECT_LT(at(last, 450, 150).g, 50) << "the picture's new contents";
    EXPECT_GT(at(last, 450, 150).r, 200);
}

// Only the overlay's shaders are built before the first frame; the rest follow one a frame behind it,
// or at once when a camera needs one.
TEST_F(WindowTest, ShaderProgramsAreBuiltBehindTheFirstFrames) {
    // No camera is made, so nothing here asks for a program at once and the building goes on frame
    // by frame. As the window is shared, earlier tests may have built some already.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(window_->Backend().ProgramsPending());
}

TEST_F(WindowTest, WritesAScreenshotOfTheNextPresentedFrame) {
    MakeCamera({1, 1, 0, 1});
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("sl_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path good = dir / "frame.png";
    fs::path bad = dir / "missing" / "frame.png";
    ASSERT_TRUE(window_->RequestScreenshot(good.string()));
    // Accepted although the folder is missing: a request only notes the path, and the failure
    // shows when the frame is written. It must not spoil the good request for the same frame.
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

// The event starts zeroed, so fields a test doesn't set are 0. SDL copies it into its queue, so
// the local may go out of scope, and nothing acts on it until PumpEvents runs.
void Push(Uint32 type, const std::function<void(SDL_Event&)>& fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    SDL_PushEvent(&e);
}

// Window events share one SDL type and are told apart by this second code.
void PushWindowEvent(Uint8 what) {
    Push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; });
}

TEST_F(WindowTest, MinimisingPausesAndRestoringResumesButFocusDoesNeither) {
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    engine_->Frame(1 / 60.f);
    // Clicking another window and back is no return to the game.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_TRUE(probe->reports.empty());
    EXPECT_FALSE(engine_->Paused());
    // Losing the focus and being minimised arrive together here and must still give a single pause
    // report.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true}));
    EXPECT_TRUE(engine_->Paused());
    // No focus event comes with it: restoring alone has to resume.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true, false})) << "restored, with or without focus";
    EXPECT_FALSE(engine_->Paused());
    // An Android app switched away from and back.
    Push(SDL_APP_DIDENTERBACKGROUND, [](SDL_Event&) {});
    Push(SDL_APP_DIDENTERFOREGROUND, [](SDL_Event&) {});
    // Both events are handled in one pump, and both must be reported; looking only at the final
    // state would miss the pause.
    window_->PumpEvents();
    EXPECT_EQ(probe->reports, std::vector<bool>({true, false, true, false}));
}

TEST_F(WindowTest, FeedsKeysMouseFingersAndPadsIntoInput) {
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_W; });
    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_F3; });
    Push(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 300;
        e.button.y = 200;
    });
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640 and 0.25 * 720 =
    // 180, the position expected below.
    Push(SDL_FINGERDOWN, [](SDL_Event& e) {
        e.tfinger.fingerId = 77;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
    });
    Push(SDL_CONTROLLERAXISMOTION, [](SDL_Event& e) {
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        // Full deflection, which must come out as exactly -1.
        e.caxis.value = -32767;
    });
    Push(SDL_CONTROLLERAXISMOTION, [](SDL_Event& e) {
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        e.caxis.value = 2000;  // inside the dead zone
    });
    Push(SDL_CONTROLLERBUTTONDOWN, [](SDL_Event& e) { e.cbutton.button = SDL_CONTROLLER_BUTTON_A; });
    // The event's text is a fixed array, so the copy is bounded by its size.
    Push(SDL_TEXTINPUT, [](SDL_Event& e) { SDL_strlcpy(e.text.text, "zr3", sizeof e.text.text); });
    ASSERT_TRUE(window_->PumpEvents());
    // Pumped events become visible to the getters only with a new input frame. No engine frame
    // runs in this test, so it is begun by hand.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::F3));
    // The held mouse button counts as a touch with id 0. The finger gets id 1, so SDL's own id,
    // 77, is not passed on.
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

    // Moves the held mouse by (320 - 300, 210 - 200) = (20, 10). The event itself names no pressed
    // button, so the touch lives on from the earlier button press.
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
    // A lifted finger stays in the list for this frame, so that the game can see it end.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

// Mean colour of a square around a canvas point of the frame.
Rgb MeanAround(const Image& img, int cx, int cy, int half) {
    // Averages (2 * half + 1) squared pixels: 49 for half = 3 and 58081 for half = 120. The square
    // is not clipped, so it must lie wholly inside the image, and half must not be negative.
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            Rgb p = PixelAt(img, x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            ++n;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Runs from 0 for black to 765 for white.
int Brightness(Rgb c) { return c.r + c.g + c.b; }

TEST_F(WindowTest, MainTexOffsetAndScaleMoveTheTexture) {
    MakeCamera(Color::Black());
    // Left half red, right half green.
    auto img = Image::Create(2, 1);
    img->SetPixel(0, 0, 255, 0, 0, 255);
    img->SetPixel(1, 0, 0, 255, 0, 255);
    // Takes the nearest texel, as blending would smear red and green into each other on a texture
    // two texels wide.
    img->filterLinear = false;
    // Needed for the offset, which pushes u past 1 on the right side.
    img->repeat = true;
    auto mat = Material::Create(ShaderKind::Unlit);
    mat->SetTexture("_MainTex", Texture::FromImage(img));
    mat->doubleSided = true;
    GameObject* quad = GameObject::Create("Quad");
    quad->transform()->SetEulerAngles({-90, 0, 0});  // the plane faces the camera
    AddMeshRenderer(quad, Mesh::Create(meshgen::Plane(4, 4)), mat);
    // Seen from behind -z the plane's u runs with screen x.
    Rgb left = PixelAt(Frame(), 560, 360), right = PixelAt(Frame(), 720, 360);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(right.g, 200);
    // Say the two points have u = 0.4 and 0.6: they become 0.9, which is green, and 1.1, which
    // wraps to 0.1 and is red.
    mat->SetTextureOffset("_MainTex", {0.5f, 0});
    Image shifted = Frame();
    EXPECT_GT(PixelAt(shifted, 560, 360).g, 200) << "half a texture to the side swaps the halves";
    EXPECT_GT(PixelAt(shifted, 720, 360).r, 200);
    mat->SetTextureOffset("_MainTex", {0, 0});
    // The same points now read u = 0.2 and 0.3, both in the red half.
    mat->SetTextureScale("_MainTex", {0.5f, 1});
    Image scaled = Frame();
    EXPECT_GT(PixelAt(scaled, 560, 360).r, 200) << "half the texture stretched over the plane";
    EXPECT_GT(PixelAt(scaled, 720, 360).r, 200);
}

// Each shader reads its own named properties: changing one changes what the player sees.
TEST_F(WindowTest, ShadersReadTheirNamedProperties) {
    struct Case {
        ShaderKind shader;
        const char* property;
        float low, high;
    };
    const Case cases[] = {{ShaderKind::CarPaint, "_RefIntensity", 0.02f, 1.02f},
                          {ShaderKind::Rim, "_Reflection", 0.0f, 0.9f},
                          {ShaderKind::Rim, "_FrezPow", 0.0f, 0.75f},
                          {ShaderKind::Lit, "_Glossiness", 0.0f, 1.0f}};
    MakeCamera(Color::Black());
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({30, 20, 0});
    sun->AddComponent<Light>();
    RenderSettings::skyTopColor = {0.2f, 0.5f, 1.0f, 1};
    GameObject* ball = GameObject::Create("Ball");
    // The ball has no material yet; each case sets one before its first frame.
    auto* r = AddMeshRenderer(ball, Mesh::Create(meshgen::Sphere(1.5f, 32)), nullptr);
    for (const Case& c : cases) {
        // A new material for each case, so the two frames differ in one property and nothing
        // carries over from the case before.
        r->material = Material::Create(c.shader, Color(0.5f, 0.1f, 0.1f));
        r->material->SetFloat(c.property, c.low);
        Rgb low = MeanAround(Frame(), 640, 360, 120);
        r->material->SetFloat(c.property, c.high);
        Rgb high = MeanAround(Frame(), 640, 360, 120);
        // The difference may go either way, as a property can darken the ball as well as brighten
        // it.
        EXPECT_GT(std::abs(Brightness(high) - Brightness(low)), 6) << c.property;
    }
    // These settings are global, and the sky colour would otherwise reach the tests that follow.
    RenderSettings::Reset();
}

TEST_F(WindowTest, TheSunCastsShadowsOnHighOnly) {
    Camera* cam = MakeCamera(Color::Black());
    // Slightly off the vertical, because looking straight down would put the view direction in
    // line with the up axis.
    cam->transform()->SetPosition({0, 12, -0.5f});
    cam->transform()->LookAt({0, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>();
    GameObject* floor = GameObject::Create("Floor");
    AddMeshRenderer(floor, Mesh::Create(meshgen::Plane(20, 20)), Material::Create(ShaderKind::Lit));
    GameObject* roof = GameObject::Create("Roof");
    // The roof covers z from 1.5 to 4.5. The camera's line to the floor at z = 1.8 passes the
    // roof's height at about z = 1.2, just short of its edge, so that spot is in shadow and still
    // in view.
    roof->transform()->SetPosition({0, 3, 3});
    AddMeshRenderer(roof, Mesh::Create(meshgen::Box({3, 0.2f, 3})), Material::Create(ShaderKind::Lit));
    // The floor under the roof, seen past the roof's edge from above: the camera looks down at the
    // origin, the roof hangs over z = 3 and its shadow falls straight below it.
    Vector3 underRoof = cam->WorldToViewportPoint({0, 0, 1.8f}, 16.0f / 9.0f);
    Vector3 open = cam->WorldToViewportPoint({0, 0, -3}, 16.0f / 9.0f);
    auto px = [](Vector3 vp) {
        // Viewport y runs upwards and image rows run downwards: y = 0.25 is row 540.
        return std::pair<int, int>{static_cast<int>(vp.x * 1280), static_cast<int>((1 - vp.y) * 720)};
    };
    QualitySettings::SetQualityLevel(0);
    Image low = Frame();
    QualitySettings::SetQualityLevel(4);
    Image high = Frame();
    // The level is global, so it is set back for later tests. No frame follows, so the statistics
    // read below are still those of the frame at level 4.
    QualitySettings::SetQualityLevel(1);
    auto [ux, uy] = px(underRoof);
    auto [ox, oy] = px(open);
    EXPECT_GT(window_->Backend().LastFrameStats().shadowPasses, 0);
    int lowUnder = Brightness(MeanAround(low, ux, uy, 3)), highUnder = Brightness(MeanAround(high, ux, uy, 3));
    int highOpen = Brightness(MeanAround(high, ox, oy, 3));
    // The first check compares two spots of one frame, the second the same spot at both levels.
    // Together they rule out a floor that is merely unevenly lit.
    EXPECT_LT(highUnder, highOpen * 3 / 4) << "shadowed floor is darker than open floor";
    EXPECT_LT(highUnder, lowUnder * 3 / 4) << "Low draws no shadows";
}

TEST_F(WindowTest, FogTurnsDistantThingsToTheFogColour) {
    MakeCamera(Color::Black());
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 60});
    AddMeshRenderer(wall, Mesh::Create(meshgen::Box({200, 200, 1})), Material::Create(ShaderKind::Unlit, Color::Red()));
    // Taken before the fog is switched on, to show that the wall is plain red without it.
    Rgb clear = PixelAt(Frame(), 640, 360);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {0, 0, 1, 1};
    RenderSettings::fogStartDistance = 0;
    // The wall's front is at z = 59.5, 64.5 from the camera, so the fog covers 64.5 / 80, about
    // 0.81. Red falls to about 49 and blue rises to about 206, well within the limits below.
    RenderSettings::fogEndDistance = 80;
    Rgb fogged = PixelAt(Frame(), 640, 360);
    RenderSettings::Reset();
    EXPECT_GT(clear.r, 240);
    EXPECT_LT(fogged.r, 100);
    EXPECT_GT(fogged.b, 150);
}

TEST_F(WindowTest, ACameraWithATargetTextureDrawsIntoItNotOntoTheScreen) {
    // A mirror camera looks at a red box far off to the side; the main camera sees a screen showing
    // what the mirror camera draws.
    Camera* main = MakeCamera(Color::Black());
    GameObject* mirrorObj = GameObject::Create("MirrorCam");
    // A hundred units to the side, the red box is out of the main camera's sight and can reach the
    // screen only by way of the texture.
    mirrorObj->transform()->SetPosition({100, 0, -5});
    auto* mirror = mirrorObj->AddComponent<Camera>();
    mirror->depth = 1;  // after the main camera: it would cover the screen if it drew there
    mirror->backgroundColor = Color::Green();
    mirror->targetTexture = Texture::RenderTarget(128, 128);
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({100, 0, 0});
    AddMeshRenderer(box, Mesh::Create(meshgen::Box({1, 1, 1})), Material::Create(ShaderKind::Unlit, Color::Red()));
    auto screenMat = Material::Create(ShaderKind::Unlit);
    // One texture is both the mirror camera's target and this material's picture; no copying is
    // needed between the two cameras.
    screenMat->SetTexture("_MainTex", mirror->targetTexture);
    screenMat->doubleSided = true;
    GameObject* screen = GameObject::Create("Screen");
    screen->transform()->SetPosition({0, 0, 0});
    screen->transform()->SetEulerAngles({-90, 0, 0});
    AddMeshRenderer(screen, Mesh::Create(meshgen::Plane(2, 2)), screenMat);
    Frame();  // the first frame samples the target before the mirror camera has drawn
    Image img = Frame();
    Rgb centre = PixelAt(img, 640, 360);
    EXPECT_GT(centre.r, 200) << "the box, seen through the mirror camera";
    EXPECT_LT(centre.g, 60);
    Rgb edge = PixelAt(img, 640 - 90, 360);
    EXPECT_GT(edge.g, 200) << "the mirror camera's background around the box";
    // Away from the textured plane. Had the mirror camera drawn to the window, this spot would be
    // green.
    Rgb outside = PixelAt(img, 100, 100);
    EXPECT_EQ(Brightness(outside), 0) << "the main camera's black stays on screen";
    // Two calls of Frame, so two renders for each camera: drawing into a texture counts like any
    // other.
    EXPECT_EQ(main->renderCount, 2);
    EXPECT_EQ(mirror->renderCount, 2);
}

TEST_F(WindowTest, ScreenSleepFollowsTheHostsSwitch) {
    host_.screenOn = true;
    // The window asks the host during the pump, so a changed switch takes effect with the next
    // one. SDL's screen saver setting is the opposite of the host's: staying awake means that it
    // is disabled.
    window_->PumpEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host_.screenOn = false;
    window_->PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowTest, F11TogglesFullscreen) {
    auto f11 = [](Uint32 type) { Push(type, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_F11; }); };
    f11(SDL_KEYDOWN);
    // The release is sent too, so that the second press below is a new one and not a key still
    // held.
    f11(SDL_KEYUP);
    window_->PumpEvents();
    if (!window_->Fullscreen()) GTEST_SKIP() << "this video driver (" << window_->DriverName() << ") has no fullscreen";
    // Asks SDL itself, so the test does not rest on the window's own record alone.
    EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Besides testing the way back, this returns the shared window to its normal state for the
    // tests that follow.
    f11(SDL_KEYDOWN);
    f11(SDL_KEYUP);
    window_->PumpEvents();
    EXPECT_FALSE(window_->Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowTest, ClosingTheWindowTellsTheHost) {
    Push(SDL_QUIT, [](SDL_Event&) {});
    // False tells the caller to stop its loop. The window itself stays open, and the host is only
    // told; the suite goes on using it until its teardown.
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_EQ(host_.closed, 1);
}

}  // namespace
}  // namespace sl
