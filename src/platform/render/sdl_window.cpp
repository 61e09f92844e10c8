#include "platform/render/sdl_window.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/png_file.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <utility>

namespace sl {
namespace {

double Now() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Key MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // Android's back button
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_N:
            return Key::N;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_U:
            return Key::U;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        default:
            return Key::Unknown;
    }
}

bool MapPadButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

bool MapPadAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = PadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = PadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

// Sticks rest a little off centre; values inside the dead zone read 0 and the rest is rescaled to
// reach 1 at the stop.
float AxisValue(Sint16 raw, bool trigger) {
    float v = static_cast<float>(raw) / 32767.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    const float dead = trigger ? 0.05f : 0.15f;
    float mag = std::fabs(v);
    if (mag < dead) return 0.0f;
    float scaled = (mag - dead) / (1.0f - dead);
    return trigger ? scaled : std::copysign(scaled, v);
}

}  // namespace

struct SdlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::vector<SDL_Sensor*> sensors;
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to ours (0 is the mouse)
    bool mouseDown = false;
    bool ownsInit = false;

    int FingerFor(SDL_FingerID id, bool create) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int next = 1;
        for (bool taken = true; taken; ++next) {
            taken = false;
            for (auto& [k, v] : fingers) taken = taken || v == next;
            if (!taken) break;
        }
        fingers[id] = next;
        return next;
    }
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Controllers and sensors are a bonus: a machine without them still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("no game controller support: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) Log::Debug(std::string("no sensor support: ") + SDL_GetError());

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->sdl_ = std::make_unique<Sdl>();
    w->sdl_->ownsInit = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Desktop GL 3.3 core first; GL ES 3.0 where the platform only has that (phones).
    struct Attempt {
        int profile, major, minor;
        ShaderDialect dialect;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, ShaderDialect::Desktop330},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ShaderDialect::Es300}};
    ShaderDialect dialect = ShaderDialect::Desktop330;
    std::string reasons;
    for (const Attempt& a : attempts) {
        if ((o.api == GlApi::Desktop && a.dialect != ShaderDialect::Desktop330) ||
            (o.api == GlApi::Es && a.dialect != ShaderDialect::Es300))
            continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->sdl_->window =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!w->sdl_->window) {
            reasons += std::string(reasons.empty() ? "" : "; ") + "window: " + SDL_GetError();
            continue;
        }
        w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
        if (w->sdl_->context) {
            dialect = a.dialect;
            break;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + "GL " + std::to_string(a.major) + "." +
                   std::to_string(a.minor) + ": " + SDL_GetError();
        SDL_DestroyWindow(w->sdl_->window);
        w->sdl_->window = nullptr;
    }
    if (!w->sdl_->context) {
        error = "cannot open an OpenGL window (" + reasons + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
    if (o.icon && o.icon->width > 0 && o.icon->height > 0 &&
        o.icon->pixels.size() == static_cast<size_t>(o.icon->width) * o.icon->height * 4) {
        // SDL copies the pixels, so the surface only borrows them for the call.
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(o.icon->pixels.data()), o.icon->width,
                                               o.icon->height, 32, o.icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(w->sdl_->window, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive where offered
    if (!o.vsync) SDL_GL_SetSwapInterval(0);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string v = version ? version : "?";
    w->glDescription_ = (v.rfind("OpenGL", 0) == 0 ? v : "OpenGL " + v) + " on " + (renderer ? renderer : "?");
    w->dialect_ = dialect;
    if (!w->backend_->Init(dialect, error)) return nullptr;
    Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " + w->glDescription_);

    w->fullscreen_ = o.fullscreen;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                w->sdl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) w->sdl_->sensors.push_back(s);
    Input::SetPadConnected(!w->sdl_->pads.empty());
    w->host_ = o.host;
    w->neverSleep_ = !w->HostWantsScreenOn();  // forces the first update
    w->UpdateTarget();
    w->lastPresent_ = Now();
    return w;
}

SdlWindow::~SdlWindow() {
    if (!sdl_) return;
    for (auto& [id, pad] : sdl_->pads) SDL_GameControllerClose(pad);
    for (SDL_Sensor* s : sdl_->sensors) SDL_SensorClose(s);
    if (sdl_->context) {
        SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
        backend_.reset();  // its GL objects go while the context still exists
        SDL_GL_DeleteContext(sdl_->context);
    }
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (host_) host_->WindowDestroyed(*this);
    if (sdl_->ownsInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

const char* SdlWindow::DriverName() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void SdlWindow::UpdateTarget() {
    SDL_GetWindowSize(sdl_->window, &width_, &height_);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = width_;
        dh = height_;
    }
    Input::SetWindowSize(width_, height_);
    // The 16:9 canvas, as large as fits, centred with bars on the long side.
    float scale = std::min(static_cast<float>(dw) / kCanvasWidth, static_cast<float>(dh) / kCanvasHeight);
    int cw = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale)));
    int ch = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale)));
    backend_->SetTarget(dw, dh, (dw - cw) / 2, (dh - ch) / 2, cw, ch);
}

void SdlWindow::SetBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (Engine* e = Engine::CurrentOrNull()) e->AppPause(background);
}

void SdlWindow::HandleWindowEvent(const void* ev) {
    const SDL_WindowEvent& we = *static_cast<const SDL_WindowEvent*>(ev);
    switch (we.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateTarget();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetBackground(false);
            break;
        default:
            break;
    }
}

bool SdlWindow::PumpEvents() {
    if (HostWantsScreenOn() != neverSleep_) {
        neverSleep_ = HostWantsScreenOn();
        if (neverSleep_)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(&e.window);
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                SetBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetBackground(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!fullscreen_);
                Key k = MapKey(e.key.keysym.scancode);
                if (k != Key::Unknown) Input::PushKey(k, down);
                break;
            }
            case SDL_TEXTINPUT:
                Input::PushText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
                Input::SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                if (sdl_->mouseDown)
                    Input::PushTouch(0, TouchPhase::Moved,
                                     {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Vector2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                Input::SetMousePosition(p);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down == sdl_->mouseDown) break;
                sdl_->mouseDown = down;
                SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);  // a drag may leave the window
                Input::PushTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vector2 p{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
                int id = sdl_->FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::PushTouch(id, phase, p);
                if (e.type == SDL_FINGERUP) sdl_->fingers.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    sdl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    Log::Info(std::string("game controller connected: ") +
                              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                }
                Input::SetPadConnected(!sdl_->pads.empty());
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = sdl_->pads.find(e.cdevice.which);
                if (it != sdl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    sdl_->pads.erase(it);
                }
                Input::SetPadConnected(!sdl_->pads.empty());
                if (sdl_->pads.empty())
                    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
                        Input::SetPadAxis(static_cast<PadAxis>(a), 0);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                PadButton b;
                if (MapPadButton(e.cbutton.button, b)) Input::PushPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                PadAxis a;
                bool trigger =
                    e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                if (MapPadAxis(e.caxis.axis, a)) Input::SetPadAxis(a, AxisValue(e.caxis.value, trigger));
                break;
            }
            case SDL_SENSORUPDATE: {
                // SDL reports m/s^2 with gravity pointing away from the ground; the game reads g with
                // gravity pointing down through the device (lying flat face up reads (0, 0, -1)).
                const float* d = e.sensor.data;
                Input::SetAcceleration(
                    {-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY});
                break;
            }
            default:
                break;
        }
    }
    if (!open && host_) host_->WindowClosed();
    return open;
}

bool SdlWindow::RequestScreenshot(const std::string& path) {
    if (path.empty()) return false;
    pendingShots_.push_back(path);
    return true;
}

std::vector<PresentationBackend::ScreenshotResult> SdlWindow::TakeScreenshotResults() {
    return std::exchange(finishedShots_, {});
}

void SdlWindow::Limit() {
    int target = Time::targetFrameRate;
    if (target > 0) {
        double period = 1.0 / static_cast<double>(target);
        double wait = lastPresent_ + period - Now();
        if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
        while (Now() < lastPresent_ + period) std::this_thread::yield();
        // A frame that ran late starts the next period now instead of rushing to catch up.
        lastPresent_ = std::max(lastPresent_ + period, Now() - period);
    } else {
        lastPresent_ = Now();
    }
    // Minimised, nothing is seen: keep the game ticking slowly.
    if (background_) std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void SdlWindow::Present() {
    if (!pendingShots_.empty()) {
        Image frame;
        bool captured = backend_->ReadFrame(frame);
        for (const std::string& path : pendingShots_) {
            std::string err;
            if (!captured) err = "cannot read the frame back";
            if (captured && WritePng(path, frame, err)) {
                screenshotError_.clear();
                Log::Info("screenshot " + path);
            } else {
                screenshotError_ = err;
                Log::Error("screenshot " + path + ": " + err);
            }
            finishedShots_.push_back({path, screenshotError_});
        }
        pendingShots_.clear();
    }
    SDL_GL_SwapWindow(sdl_->window);
    backend_->FramePresented();
    Limit();
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateTarget();
}

void SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(sdl_->window, std::max(width, 1), std::max(height, 1));
    UpdateTarget();
}

}  // namespace sl
