#pragma once

#include "platform/render/gl_backend.h"
#include "platform/render/image.h"
#include "platform/render/presentation_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

// Which OpenGL the window asks for: desktop 3.3 core falling back to ES 3.0 (the default), or only
// one of them (tests run the phone's GL ES path on the desktop this way).
enum class GlApi { Auto, Desktop, Es };

struct WindowOptions {
    std::string title = "Shiftlight";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks: render without showing anything
    GlApi api = GlApi::Auto;
    std::shared_ptr<const Image> icon;  // the title bar's and task switcher's picture, when given
    // Told when the window is closed or destroyed and asked whether the screen stays on; without
    // one, closing only makes PumpEvents return false and the screen sleeps as usual.
    WindowHost* host = nullptr;
};

// The game's window on SDL2: an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there is),
// the renderer's GL back end, and every platform event fed into Input. The 16:9 canvas is
// letterboxed into whatever size the window has. F11 toggles fullscreen; losing focus or minimising
// pauses the application and getting it back resumes it; closing the window quits.
// Works without a display under SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen), which
// renders through Mesa's software rasteriser on an EGL pbuffer.
class SdlWindow : public PresentationBackend {
public:
    // Opens the window; null with the reason when SDL, the window or the GL context cannot be had.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow() override;

    bool PumpEvents() override;
    void Present() override;
    bool RequestScreenshot(const std::string& path) override;
    std::vector<ScreenshotResult> TakeScreenshotResults() override;

    GlRenderBackend& Backend() { return *backend_; }
    // Reads the frame drawn so far (before Present swaps it away).
    bool CaptureFrame(Image& out) const { return backend_->ReadFrame(out); }

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // In the background: minimised (or, on Android, switched away from). Focus alone does not count:
    // clicking another window and back is no return to the game.
    bool Paused() const { return background_; }
    // Text of the last screenshot failure, empty when the last one was written.
    const std::string& ScreenshotError() const { return screenshotError_; }
    const char* DriverName() const;
    const std::string& GlDescription() const { return glDescription_; }
    ShaderDialect Dialect() const { return dialect_; }

private:
    SdlWindow() = default;
    void UpdateTarget();
    void HandleWindowEvent(const void* event);
    void SetBackground(bool background);
    void Limit();
    bool HostWantsScreenOn() const { return host_ && host_->ScreenNeverSleeps(); }

    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    WindowHost* host_ = nullptr;
    std::unique_ptr<GlRenderBackend> backend_ = std::make_unique<GlRenderBackend>();
    int width_ = 1280, height_ = 720;
    bool fullscreen_ = false;
    bool background_ = false;
    bool neverSleep_ = false;
    std::vector<std::string> pendingShots_;
    std::vector<ScreenshotResult> finishedShots_;
    std::string screenshotError_;
    std::string glDescription_;
    ShaderDialect dialect_ = ShaderDialect::Desktop330;
    double lastPresent_ = 0;
};

}  // namespace sl
