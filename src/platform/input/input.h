#pragma once

#include "platform/core/math.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

class GameObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, as finger 0). Positions are window pixels, origin top-left, y down.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame, in pixels
};

// Keys the game reads, independent of the back end.
enum class Key {
    Unknown,
    Space,
    Enter,
    Escape,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    N,
    P,
    R,
    U,
    F3,
    F11,
    Backspace,
    Tab,
    Count
};

enum class PadButton {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Input state for the current frame. The window back end (or a script, or a test) feeds events in;
// the engine's input system turns them into per-frame state at the start of each frame.
class Input {
public:
    // ---- Reading (game and UI code) ----
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static float GetPadAxis(PadAxis a);  // -1..1, triggers 0..1
    static bool PadConnected();
    static Vector3 acceleration();          // the device's tilt, in g; on a desktop the arrow keys tilt it
    static const std::string& TextTyped();  // text entered this frame (UTF-8)
    static Vector2 MousePosition();         // window pixels
    // Marks this frame's press of a key or pad button as used (the UI pressed a button with it):
    // GetKeyDown / GetPadButtonDown answer false for it for the rest of the frame, so one press never
    // also works a game control. Holding still reads as held.
    static void UseKeyDown(Key key);
    static void UsePadButtonDown(PadButton b);

    // ---- While the application is paused (in the background, or an ad over it) ----
    // The game reads no input: every read above answers as if nothing were touched or pressed (the
    // tilt rests level). What comes in is still tracked, so nothing reads as newly pressed when the
    // pause ends. The UI toolkit routes the raw touches, so the overlay on top (the ad) gets them, and
    // the overlay reads its keys and buttons through the raw reads.
    static void SetSuspended(bool suspended);
    static bool Suspended();
    static const std::vector<Touch>& RawTouches();
    static bool RawKeyDown(Key key);
    static bool RawPadButtonDown(PadButton b);

    // ---- Feeding (back ends, scripts, tests); applied at the next BeginFrame ----
    static void PushTouch(int fingerId, TouchPhase phase, Vector2 pixelPos);
    static void PushKey(Key key, bool down);
    static void PushPadButton(PadButton b, bool down);
    static void SetPadAxis(PadAxis a, float value);
    static void SetPadConnected(bool connected);
    static void SetAcceleration(Vector3 g);  // from a real sensor; overrides the keyboard tilt
    static void ClearSensorAcceleration();
    static void PushText(const std::string& utf8);
    static void SetMousePosition(Vector2 pixelPos);

    // Called once per frame by the engine's input system.
    static void BeginFrame();
    static void Reset();

    // ---- The canvas mapping: 1280x720 virtual units letterboxed into the window ----
    static void SetWindowSize(int width, int height);
    static Vector2 WindowSize();
    static Vector2 PixelsToCanvas(Vector2 pixels);
    static Vector2 CanvasToPixels(Vector2 canvas);
    static float CanvasScale();     // pixels per canvas unit
    static Vector2 CanvasOffset();  // pixel position of the canvas origin

    // The UI toolkit registers how to find the canvas-space centre of a widget on an object, so that
    // scripts can tap it like a finger would.
    using WidgetLocator = std::function<bool(GameObject*, Vector2& canvasCenter)>;
    static void SetWidgetLocator(WidgetLocator locator);
    static bool LocateWidget(GameObject* object, Vector2& canvasCenter);
};

inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

}  // namespace sl
