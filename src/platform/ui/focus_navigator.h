#pragma once

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/widget.h"

#include <vector>

namespace sl {

class BackAction;
class Button;
class DrawList2D;

// A component that reads keys for play (a race's gas and shift keys, a car's steering) also derives
// from this and says which keys it uses at the moment; focus navigation, pressing and Back leave a
// claimed key alone, so that one key press never both plays and presses a button. Asked only while
// the component is enabled on an active object.
class KeyClaimer {
public:
    virtual ~KeyClaimer() = default;
    virtual bool ClaimsKey(Key key) const = 0;
    virtual bool ClaimsPadButton(PadButton /*button*/) const { return false; }
    virtual bool ClaimsLeftStick() const { return false; }
};

// What a touch at a canvas point reaches among a frame's widgets (in drawing order): the last drawn
// with an enabled touch area that contains the point. Null when none.
Widget* TopmostAt(const std::vector<UiEntry>& entries, Vector2 canvasPoint);
// Whether a touch at the centre of `layout` reaches `object` or something on an object below it
// (nothing from outside covers it).
bool ReachesObject(const std::vector<UiEntry>& entries, const GameObject& object, const RectTransform::Layout& layout);

// Keyboard and gamepad focus over the buttons of whatever is on screen, run by the UI system once a
// frame after it routed the touches.
// - Arrows, the d-pad and the left stick move the focus to the nearest button in that direction, by
//   the buttons' rectangles on the canvas; a held direction repeats. Only buttons that could be
//   pressed now are reached: active, `isEnabled`, `touchEnabled`, `focusable`, and topmost at their
//   centre, so nothing behind a pop-up's blocker can be reached.
// - Enter, Space and pad A press the focused button (Button::Submit).
// - Escape and pad B run the topmost Back action (BackAction).
// The first key shows the focus without acting: on a `preferredFocus` button of the screen if there
// is one, else on the first in reading order. A finger or the mouse hides the mark; while it shows, a
// focused button that goes away hands the focus to the one focused before it, or to the screen's
// first. Keys a game control claims (KeyClaimer) are left to it.
class FocusNavigator {
public:
    void Update(const std::vector<UiEntry>& entries, bool pointerUsed);

    Button* Focused() const;
    bool Shown() const { return shown_; }
    // Focuses `button` and shows the mark (null hides it).
    void Focus(Button* button);
    void Hide();
    void Reset();

    // The focus mark around a focused button whose layout this is.
    void FillMark(DrawList2D& list, const RectTransform::Layout& layout) const;

    // Whether a button can take the focus among these widgets.
    static bool CanFocus(const std::vector<UiEntry>& entries, const Button& button,
                         const RectTransform::Layout& layout);
    // The Back action Escape would run now among these widgets, or null.
    static BackAction* TopBackAction(const std::vector<UiEntry>& entries);

    // Seconds a held direction waits before it repeats, and between repeats.
    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.12f;

private:
    enum class Dir { None, Up, Down, Left, Right };
    struct Candidate {
        Button* button;
        UiRect box;  // on the canvas
    };
    void Collect(const std::vector<UiEntry>& entries, std::vector<Candidate>& out) const;
    Dir HeldDirection() const;
    void Move(const std::vector<UiEntry>& entries, Dir dir);
    void Restore(const std::vector<UiEntry>& entries);
    void SetFocused(Button* button);
    bool HandleBack(const std::vector<UiEntry>& entries);

    Ref<Button> focused_;
    std::vector<Ref<Button>> history_;  // focused before, most recent last
    bool shown_ = false;
    Dir held_ = Dir::None;
    float repeatIn_ = 0;
    float pulse_ = 0;
};

}  // namespace sl
