/*
 * Collects input events as they are pushed and turns them into a stable picture once per frame.
 * Push calls for touches, keys, pad buttons and text only write to pending fields; BeginFrame
 * moves these into the current state, which the getters read until the next call. Pad axes and the
 * mouse position skip that step and change at once. While input is suspended, the ordinary getters
 * for touches, keys, buttons, axes, tilt and text report nothing happening, but the Raw ones still
 * see the state. The last functions map window pixels to a fixed-size canvas and back.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>

namespace sl {
namespace {
struct PendingTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 pos;
};
struct InputState {
    std::vector<Touch> touches;
    std::vector<PendingTouch> pendingTouches;
    // keysNext holds the last pushed state and keysTapped remembers a press since the last frame;
    // keys and keysPrev are this frame and the one before, and their difference gives the down and
    // up edges. The pad arrays work the same way.
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, keysPrev{}, keysNext{}, keysTapped{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padTapped{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> pad{}, padPrev{}, padNext{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    bool padConnected = false;
    bool suspended = false;
    // Marks a press as consumed, which hides it from GetKeyDown but not from GetKey or RawKeyDown.
    // BeginFrame clears the marks.
    std::array<bool, static_cast<size_t>(Key::Count)> keysUsed{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padUsed{};
    bool sensor = false;
    Vector3 sensorAccel{0, 0, -1};
    Vector3 accel{0, 0, -1};
    std::string text, pendingText;
    Vector2 mouse;
    int winW = 1280, winH = 720;
    Input::WidgetLocator locator;
};
InputState& S() {
    static InputState s;
    return s;
}
// Getters return references, so the neutral answers need objects that live as long as the program.
const Touch kNoTouch{};
const std::vector<Touch> kNoTouches;
const std::string kNoText;
const Vector3 kLevel{0, 0, -1};
}  // namespace

int Input::touchCount() { return static_cast<int>(Touches().size()); }
const Touch& Input::GetTouch(int i) {
    // An index out of range gives the neutral touch instead of failing, and so does any index
    // while suspended.
    return i >= 0 && i < touchCount() ? Touches()[static_cast<size_t>(i)] : kNoTouch;
}
const std::vector<Touch>& Input::Touches() { return S().suspended ? kNoTouches : S().touches; }
bool Input::GetKey(Key k) { return !S().suspended && S().keys[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return !S().suspended && !S().keysUsed[static_cast<size_t>(k)] && RawKeyDown(k); }
bool Input::GetKeyUp(Key k) {
    return !S().suspended && !S().keys[static_cast<size_t>(k)] && S().keysPrev[static_cast<size_t>(k)];
}
bool Input::GetPadButton(PadButton b) { return !S().suspended && S().pad[static_cast<size_t>(b)]; }
bool Input::GetPadButtonDown(PadButton b) {
    return !S().suspended && !S().padUsed[static_cast<size_t>(b)] && RawPadButtonDown(b);
}
void Input::UseKeyDown(Key k) { S().keysUsed[static_cast<size_t>(k)] = true; }
void Input::UsePadButtonDown(PadButton b) { S().padUsed[static_cast<size_t>(b)] = true; }
float Input::GetPadAxis(PadAxis a) { return S().suspended ? 0.0f : S().axes[static_cast<size_t>(a)]; }
bool Input::PadConnected() { return S().padConnected; }
Vector3 Input::acceleration() { return S().suspended ? kLevel : S().accel; }
const std::string& Input::TextTyped() { return S().suspended ? kNoText : S().text; }
Vector2 Input::MousePosition() { return S().mouse; }

void Input::SetSuspended(bool suspended) { S().suspended = suspended; }
bool Input::Suspended() { return S().suspended; }
const std::vector<Touch>& Input::RawTouches() { return S().touches; }
bool Input::RawKeyDown(Key k) { return S().keys[static_cast<size_t>(k)] && !S().keysPrev[static_cast<size_t>(k)]; }
bool Input::RawPadButtonDown(PadButton b) {
    return S().pad[static_cast<size_t>(b)] && !S().padPrev[static_cast<size_t>(b)];
}

void Input::PushTouch(int fingerId, TouchPhase phase, Vector2 pos) {
    S().pendingTouches.push_back({fingerId, phase, pos});
}
void Input::PushKey(Key k, bool down) {
    S().keysNext[static_cast<size_t>(k)] = down;
    // A release does not clear this flag, so that BeginFrame can still see a press that is already
    // over.
    if (down) S().keysTapped[static_cast<size_t>(k)] = true;
}
void Input::PushPadButton(PadButton b, bool down) {
    S().padNext[static_cast<size_t>(b)] = down;
    if (down) S().padTapped[static_cast<size_t>(b)] = true;
}
void Input::SetPadAxis(PadAxis a, float v) { S().axes[static_cast<size_t>(a)] = std::clamp(v, -1.0f, 1.0f); }
void Input::SetPadConnected(bool c) { S().padConnected = c; }
void Input::SetAcceleration(Vector3 g) {
    S().sensor = true;
    S().sensorAccel = g;
}
void Input::ClearSensorAcceleration() { S().sensor = false; }
void Input::PushText(const std::string& utf8) { S().pendingText += utf8; }
void Input::SetMousePosition(Vector2 p) { S().mouse = p; }

void Input::BeginFrame() {
    InputState& s = S();
    // A press released before the frame began still counts as held for one frame, so a quick tap
    // between two frames is never lost.
    s.keysPrev = s.keys;
    // keysPrev has to be copied before this loop. With a press and release between two frames,
    // keysNext is false and keysTapped true: the key is down this frame, and up in the next, once
    // the flag is cleared.
    for (size_t i = 0; i < s.keys.size(); ++i) s.keys[i] = s.keysNext[i] || s.keysTapped[i];
    s.keysTapped = {};
    s.keysUsed = {};
    s.padUsed = {};
    s.padPrev = s.pad;
    for (size_t i = 0; i < s.pad.size(); ++i) s.pad[i] = s.padNext[i] || s.padTapped[i];
    s.padTapped = {};
    s.text = std::move(s.pendingText);
    s.pendingText.clear();

    // Touches that ended last frame go; the rest become stationary until they move again.
    std::vector<Touch> next;
    for (const Touch& t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        Touch c = t;
        c.phase = TouchPhase::Stationary;
        // The delta covers one frame only, so it starts again from zero before the pending moves
        // are added.
        c.deltaPosition = {};
        next.push_back(c);
    }
    // A finger lifted in the frame it went down begins now and ends next frame, so that a quick click
    // between two frames still presses and clicks; one that goes down again after it lifted waits for
    // the next frame too. Whatever a waiting finger did after waits with it.
    std::vector<PendingTouch> later;
    // Events run in the order they were pushed. With Began, Moved and Ended for one finger in a
    // single frame, the first adds the touch, the second shifts it while it stays Began, and the
    // third is put off; the next frame makes the touch stationary and then ends it.
    for (const PendingTouch& p : s.pendingTouches) {
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        // Once one event of a finger is put off, its later ones must follow, or they would
        // overtake it.
        bool waiting =
            std::any_of(later.begin(), later.end(), [&](const PendingTouch& l) { return l.fingerId == p.fingerId; });
        bool ends = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
        bool liftedAtOnce = it != next.end() && it->phase == TouchPhase::Began && ends;
        bool endedNow = it != next.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
        if (waiting || liftedAtOnce || endedNow) {
            later.push_back(p);
            continue;
        }
        if (p.phase == TouchPhase::Began) {
            // A new press replaces a touch still listed under the same finger, so an id appears at
            // most once.
            if (it != next.end()) next.erase(it);
            next.push_back({p.fingerId, TouchPhase::Began, p.pos, {}});
        } else if (it != next.end()) {
            if (it->phase == TouchPhase::Began && p.phase == TouchPhase::Moved) {
                it->deltaPosition = it->deltaPosition + (p.pos - it->position);
                it->position = p.pos;
                continue;  // keep Began for the frame it started
            }
            // Several moves in a frame add up: from 10 to 12 and then 15 gives a delta of 5.
            it->deltaPosition = it->deltaPosition + (p.pos - it->position);
            it->position = p.pos;
            if (it->phase != TouchPhase::Began || p.phase != TouchPhase::Moved) it->phase = p.phase;
        }
    }
    s.pendingTouches = std::move(later);
    s.touches = std::move(next);

    if (s.sensor) {
        s.accel = s.sensorAccel;
    } else {
        // Without a sensor the arrow keys stand in for tilt; holding both cancels out to level.
        float x = 0;
        if (s.keys[static_cast<size_t>(Key::Left)]) x -= 0.6f;
        if (s.keys[static_cast<size_t>(Key::Right)]) x += 0.6f;
        s.accel = {x, 0.0f, -1.0f};
    }
}

void Input::Reset() {
    // The locator is set up by other code rather than by input events, so it survives the reset;
    // everything else, window size included, returns to its defaults.
    WidgetLocator keep = std::move(S().locator);
    S() = InputState{};
    S().locator = std::move(keep);
}

void Input::SetWindowSize(int w, int h) {
    // A minimum of 1 keeps CanvasScale above zero, since PixelsToCanvas divides by it.
    S().winW = std::max(1, w);
    S().winH = std::max(1, h);
}
Vector2 Input::WindowSize() { return {static_cast<float>(S().winW), static_cast<float>(S().winH)}; }
float Input::CanvasScale() {
    // The smaller ratio makes the whole canvas fit without distortion; the other direction may
    // have room left over.
    return std::min(static_cast<float>(S().winW) / kCanvasWidth, static_cast<float>(S().winH) / kCanvasHeight);
}
Vector2 Input::CanvasOffset() {
    float sc = CanvasScale();
    // Splits the leftover space evenly: if the scaled canvas is 200 pixels narrower than the
    // window, it starts at x = 100.
    return {(static_cast<float>(S().winW) - kCanvasWidth * sc) * 0.5f,
            (static_cast<float>(S().winH) - kCanvasHeight * sc) * 0.5f};
}
Vector2 Input::PixelsToCanvas(Vector2 p) { return (p - CanvasOffset()) / CanvasScale(); }
Vector2 Input::CanvasToPixels(Vector2 c) { return c * CanvasScale() + CanvasOffset(); }

void Input::SetWidgetLocator(WidgetLocator locator) { S().locator = std::move(locator); }
// Without a locator the answer is false and center is left untouched.
bool Input::LocateWidget(GameObject* object, Vector2& center) { return S().locator && S().locator(object, center); }

}  // namespace sl
