/*
 * Turns pointer events and key submits into press, release and click handlers, and tints a sprite
 * to match. The pointer methods, OnHover and SetFocused only record flags; CurrentState reduces
 * those to one state, and Update fades the sprite towards that state's colour. Colours come from
 * SetColors or are derived from the sprite in Awake.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

#include <algorithm>

namespace sl {
namespace {
Color Scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color Greyed(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Brightness is squeezed into 0.35 to 0.65: black becomes 0.35 and white 0.65, so a disabled
    // button is neither fully dark nor fully bright.
    float g = 0.35f + 0.3f * l;
    return {g, g, g, c.a * 0.7f};
}
std::string NameOf(const Component& c) {
    return "button \"" + (c.gameObject() ? c.gameObject()->Name() : std::string("?")) + "\"";
}
}  // namespace

void Button::SetColors(Color normal, Color hover, Color pressed, Color disabled) {
    normalColor = normal;
    hoverColor = hover;
    pressedColor = pressed;
    disabledColor = disabled;
    autoColors = false;
    // Makes the next Update put the new colour on the sprite at once, with no fade from the old
    // one.
    shownValid_ = false;
}

// For a channel of 0.4, hover is 0.4 + 0.6 * 0.25 = 0.55 and pressed is 0.4 * 0.72 = 0.288.
void Button::DeriveColors(Color normal) {
    normalColor = normal;
    // Lighter under the pointer, darker while held, grey when it cannot be pressed.
    hoverColor = {std::min(1.0f, normal.r + (1 - normal.r) * 0.25f), std::min(1.0f, normal.g + (1 - normal.g) * 0.25f),
                  std::min(1.0f, normal.b + (1 - normal.b) * 0.25f), normal.a};
    pressedColor = Scaled(normal, 0.72f);
    disabledColor = Greyed(normal);
    shownValid_ = false;
}

void Button::AddOnClick(GameObject* targetObject, std::string operation) {
    onClick.Add(targetObject, std::move(operation), NameOf(*this));
}
void Button::AddOnPress(GameObject* targetObject, std::string operation) {
    onPress.Add(targetObject, std::move(operation), NameOf(*this));
}
void Button::AddOnRelease(GameObject* targetObject, std::string operation) {
    onRelease.Add(targetObject, std::move(operation), NameOf(*this));
}

Sprite* Button::TintTarget() const { return target ? target.Get() : GetComponent<Sprite>(); }

void Button::Awake() {
    // SetColors clears autoColors, so colours chosen before this runs are not overwritten by the
    // sprite's.
    if (autoColors)
        if (Sprite* s = TintTarget()) DeriveColors(s->color);
}

// The order is the priority: disabled beats everything, and a finger that holds the button but has
// slid off shows Hover, not Pressed.
Button::State Button::CurrentState() const {
    if (!isEnabled) return State::Disabled;
    if ((pressedBy_ >= 0 && pressedOver_) || flash_ > 0) return State::Pressed;
    if (hovered_ || focused_ || pressedBy_ >= 0) return State::Hover;
    return State::Normal;
}

Color Button::StateColor(State s) const {
    switch (s) {
        case State::Disabled:
            return disabledColor;
        case State::Pressed:
            return pressedColor;
        case State::Hover:
            return hoverColor;
        case State::Normal:
            break;
    }
    return normalColor;
}

void Button::Update() {
    // Unscaled time lets the flash and the fade finish even when game time is slowed or stopped.
    if (flash_ > 0) flash_ = std::max(0.0f, flash_ - Time::unscaledDeltaTime);
    Sprite* s = TintTarget();
    if (!s) return;
    State st = CurrentState();
    if (!shownValid_) {
        // The first state shows at once; later ones fade in.
        shownValid_ = true;
        shown_ = st;
        fadeT_ = 1;
        s->color = StateColor(st);
        return;
    }
    if (st != shown_) {
        shown_ = st;
        // Starting from the sprite's present colour avoids a jump when the state changes in the
        // middle of a fade.
        fadeFrom_ = s->color;
        fadeTo_ = StateColor(st);
        // A fadeSeconds of 0 goes straight to 1, which also skips the division below.
        fadeT_ = fadeSeconds > 0 ? 0.0f : 1.0f;
        if (fadeT_ >= 1) s->color = fadeTo_;
    }
    if (fadeT_ < 1) {
        fadeT_ = std::min(1.0f, fadeT_ + Time::unscaledDeltaTime / fadeSeconds);
        s->color = Color::Lerp(fadeFrom_, fadeTo_, fadeT_);
    }
}

// Forgets the finger and the focus, so a button switched on again does not come back looking held.
void Button::OnDisable() {
    pressedBy_ = -1;
    pressedOver_ = false;
    hovered_ = false;
    focused_ = false;
    flash_ = 0;
}

void Button::OnPointerDown(const UiPointer& p) {
    if (!isEnabled) return;
    pressedBy_ = p.fingerId;
    pressedOver_ = true;
    onPress.Invoke(NameOf(*this));
}

void Button::OnPointerDrag(const UiPointer& p, bool over) {
    if (pressedBy_ == p.fingerId) pressedOver_ = over;
}

void Button::OnPointerUp(const UiPointer& p, bool over) {
    // Only the finger that pressed last can release; after OnDisable has reset the id to -1, its
    // late lift reports neither release nor click.
    if (pressedBy_ != p.fingerId) return;
    // Cleared before the handlers run, so they already see isPressed() as false.
    pressedBy_ = -1;
    pressedOver_ = false;
    // Disabled while held: the release still reports, the click does not.
    onRelease.Invoke(NameOf(*this));
    if (over && isEnabled && IsActiveAndEnabled()) onClick.Invoke(NameOf(*this));
}

void Button::Click() {
    if (isEnabled && IsActiveAndEnabled()) onClick.Invoke(NameOf(*this));
}

void Button::Submit() {
    if (!isEnabled || !IsActiveAndEnabled()) return;
    // Keeps CurrentState at Pressed for 0.12 seconds, since no finger holds the button here.
    flash_ = 0.12f;
    std::string name = NameOf(*this);
    onPress.Invoke(name);
    onRelease.Invoke(name);
    // A press handler may have switched the button off, as a finger's release would find it.
    if (isEnabled && IsActiveAndEnabled()) onClick.Invoke(name);
}

SL_REGISTER(Button)
void Button::Reflect(ClassInfo<Button>& c) {
    c.Name("Button")
        .Base<Widget>()
        .Field("isEnabled", &Button::isEnabled)
        .Field("touchEnabled", &Button::touchEnabled)
        .Field("target", &Button::target)
        .Field("normalColor", &Button::normalColor)
        .Field("hoverColor", &Button::hoverColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("autoColors", &Button::autoColors)
        .Field("focusable", &Button::focusable)
        .Field("preferredFocus", &Button::preferredFocus)
        .ReadOnly("isFocused", &Button::isFocused)
        .ReadOnly("isPressed", &Button::isPressed)
        .ReadOnly("isHovered", &Button::isHovered)
        .Message("Click", &Button::Click)
        .Message("Submit", &Button::Submit);
}

}  // namespace sl
