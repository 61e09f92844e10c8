#pragma once

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/widget.h"

namespace sl {

// A bar showing a value from 0 to 1 through the fill of its foreground sprite. As a slider
// (`isSlider`), touching and dragging along it sets the value, and its thumb follows.
class ProgressBar : public Widget {
    SL_COMPONENT(ProgressBar)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0.0f;     // 0..1
    int numberOfSteps = 0;  // 2 or more: the value snaps to that many evenly spaced steps
    Direction direction = Direction::LeftToRight;
    bool isSlider = false;
    bool touchEnabled = true;  // sliders only
    Ref<Sprite> foreground;    // its fill amount and fill method follow the value
    Ref<RectTransform> thumb;  // moved along the bar, if set

    // Called with the new value whenever it changes through SetValue or a drag.
    UiEvent onChange;
    void AddOnChange(std::function<void()> callback) { onChange.Add(std::move(callback)); }
    void AddOnChange(GameObject* targetObject, std::string operation) {
        onChange.Add(targetObject, std::move(operation));
    }

    // Clamps to 0..1, snaps to the steps, and tells the handlers when it changed.
    void SetValue(float v);

    bool AcceptsTouch() const override { return isSlider && touchEnabled; }
    void OnPointerDown(const UiPointer& p) override;
    void OnPointerDrag(const UiPointer& p, bool over) override;
    void BeforeDraw() override;

private:
    float Snap(float v) const;
    void DragTo(const UiPointer& p);
};

}  // namespace sl
