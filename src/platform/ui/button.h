#pragma once

#include "platform/core/object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/widget.h"

#include <functional>
#include <string>

namespace sl {

// A pressable area. A finger that goes down on it presses it, and lifting the finger while still over
// it is a click. `touchEnabled` switches the touch area: without it touches pass through to whatever is
// beneath. A button that is not `isEnabled` still covers what is beneath it but does nothing, and shows
// its disabled colour.
//
// The button tints its target sprite (by default the Sprite on its own object) with the colour of its
// state, fading quickly between them.
class Button : public Widget {
    SL_COMPONENT(Button)
public:
    bool isEnabled = true;
    bool touchEnabled = true;

    Ref<Sprite> target;  // null: the Sprite on this object, if any
    Color normalColor = Color::White();
    Color hoverColor{0.9f, 0.9f, 0.9f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 0.6f};
    // On creation take the normal colour from the target sprite and derive the others from it.
    bool autoColors = true;
    float fadeSeconds = 0.08f;

    // Keyboard and gamepad focus (FocusNavigator): whether the focus can land here (a control played
    // with its own keys says no), and whether it lands here first when a screen is entered by keys.
    bool focusable = true;
    bool preferredFocus = false;

    // Handlers: callbacks, or an operation by name on a target object (checked as it is wired: the
    // target's component must be there already).
    void AddOnClick(std::function<void()> callback) { onClick.Add(std::move(callback)); }
    void AddOnClick(GameObject* targetObject, std::string operation);
    void AddOnPress(std::function<void()> callback) { onPress.Add(std::move(callback)); }
    void AddOnPress(GameObject* targetObject, std::string operation);
    void AddOnRelease(std::function<void()> callback) { onRelease.Add(std::move(callback)); }
    void AddOnRelease(GameObject* targetObject, std::string operation);
    UiEvent onClick, onPress, onRelease;

    // Sets all four state colours (and turns autoColors off).
    void SetColors(Color normal, Color hover, Color pressed, Color disabled);
    // Derives hover, pressed and disabled colours from a normal one.
    void DeriveColors(Color normal);

    bool isPressed() const { return pressedBy_ >= 0; }
    bool isHovered() const { return hovered_; }
    // Clicks, if the button is enabled (only the click handlers run).
    void Click();
    // Presses and releases it as a quick tap would, if it is enabled: press, release and click
    // handlers, and a short flash of the pressed colour (Enter or pad A on the focused button).
    void Submit();
    // Set by the focus navigation: shown in the hover colour while focused.
    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

    bool AcceptsTouch() const override { return touchEnabled; }
    void OnPointerDown(const UiPointer& p) override;
    void OnPointerDrag(const UiPointer& p, bool over) override;
    void OnPointerUp(const UiPointer& p, bool over) override;
    void OnHover(bool hovered) override { hovered_ = hovered; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Normal, Hover, Pressed, Disabled };
    State CurrentState() const;
    Color StateColor(State s) const;
    Sprite* TintTarget() const;

    int pressedBy_ = -1;  // finger id holding the button down
    bool pressedOver_ = false;
    bool hovered_ = false;
    bool focused_ = false;
    float flash_ = 0;  // seconds of the pressed colour left after a Submit
    State shown_ = State::Normal;
    bool shownValid_ = false;
    Color fadeFrom_, fadeTo_;
    float fadeT_ = 1.0f;
};

}  // namespace sl
