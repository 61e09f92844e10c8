#pragma once

#include "platform/core/object.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/widget.h"

#include <string>

namespace sl {

// A field the player types into. Tapping it selects it; while selected it takes the text typed on the
// keyboard (Input::TextTyped), Backspace removes the last character, Enter submits and Escape or a tap
// elsewhere leaves it. Its label shows the text, or the placeholder while the text is empty. While
// selected it keeps the keys it types with from the focus navigation.
class TextInput : public Widget, public KeyClaimer {
    SL_COMPONENT(TextInput)
public:
    enum class Validation { None, Integer, Alphanumeric };

    std::string text;
    std::string placeholder;
    int maxLength = 0;  // in characters; 0: no limit
    Validation validation = Validation::None;
    bool touchEnabled = true;
    bool selectOnEnable = false;  // takes the keyboard each time it comes on screen (a form's first field)
    Ref<Label> label;             // null: the first Label on this object or below it
    Color textColor = Color::White();
    Color placeholderColor{1, 1, 1, 0.45f};

    UiEvent onChange;  // the text changed
    UiEvent onSubmit;  // Enter was pressed; bound operations receive the text

    bool isSelected() const { return selected_; }
    void Select();
    void Deselect();
    // Inserts text as if typed (filtered by validation and length).
    void Type(const std::string& utf8);
    void Backspace();

    bool AcceptsTouch() const override { return touchEnabled; }
    bool ClaimsKey(Key key) const override;
    void OnPointerUp(const UiPointer& p, bool over) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override { Deselect(); }
    void BeforeDraw() override;

private:
    Label* TargetLabel() const;
    bool selected_ = false;
    long selectedFrame_ = -1;  // the frame it took the keyboard in
    float caretTime_ = 0;
};

}  // namespace sl
