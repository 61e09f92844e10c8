#pragma once

#include <string>
#include <vector>

namespace sl {

// The window, renderer and input back end the main loop drives. The headless build uses none.
class PresentationBackend {
public:
    virtual ~PresentationBackend() = default;
    // Reads platform events into the input system; returns false when the window was closed.
    virtual bool PumpEvents() = 0;
    // Called after the engine's frame (which rendered through its systems): swap, limit the frame rate.
    virtual void Present() = 0;
    // Writes a PNG of the next presented frame; false when this back end cannot.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    // The screenshots written or failed since the last call, in request order; `error` is empty for a
    // written file. A back end that reports nothing is taken to have written what it accepted.
    struct ScreenshotResult {
        std::string path;
        std::string error;
    };
    virtual std::vector<ScreenshotResult> TakeScreenshotResults() { return {}; }
};

// What a window needs of the application that runs it. The application layer implements it, so the
// window never reaches up into the main loop.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Whether the screen is kept on while the game runs.
    virtual bool ScreenNeverSleeps() const = 0;
    // The player closed the window.
    virtual void WindowClosed() = 0;
    // The window is going away; nothing may present through it afterwards.
    virtual void WindowDestroyed(PresentationBackend& window) = 0;
};

}  // namespace sl
