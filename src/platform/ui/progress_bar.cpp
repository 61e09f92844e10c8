/*
 * Keeps a value between 0 and 1 in step with a fill sprite and an optional thumb. Pointer presses
 * and drags become a fraction of the bar's rectangle in DragTo and go through SetValue, which
 * snaps, stores and notifies. BeforeDraw works the other way, from the stored value to the
 * sprite's fill and the thumb's anchors, and notifies nobody.
 */
#include "platform/ui/progress_bar.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include <algorithm>
#include <cmath>

namespace sl {

float ProgressBar::Snap(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps >= 2) {
        // The count includes both ends, so there is one interval fewer. With 5 steps, 0.6 becomes
        // round(2.4) / 4 = 0.5. Counts below 2 leave the value continuous, which also avoids
        // dividing by zero.
        float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void ProgressBar::SetValue(float v) {
    float next = Snap(v);
    // The comparison uses the snapped value, so a drag that stays within one step does not call
    // the handlers again.
    if (next == value) return;
    // The value is stored before the handlers run, so a handler that reads it sees the new one.
    value = next;
    onChange.Invoke("bar \"" + (gameObject() ? gameObject()->Name() : std::string("?")) + "\"", value);
}

void ProgressBar::DragTo(const UiPointer& p) {
    RectTransform::Layout l = Layout();
    const UiRect& r = l.rect;
    float t = 0;
    // The fraction is measured from the end where the bar is empty. For a rectangle from x 100 to
    // 300, a touch at 150 gives 0.25 left to right and 0.75 right to left. As y grows downwards,
    // BottomToTop measures from yMax. An empty rectangle gives 0, and touches past the ends are
    // clamped by Snap.
    switch (direction) {
        case Direction::LeftToRight:
            t = r.width > 0 ? (p.local.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? (r.xMax() - p.local.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            t = r.height > 0 ? (r.yMax() - p.local.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? (p.local.y - r.y) / r.height : 0;
            break;
    }
    SetValue(t);
}

void ProgressBar::OnPointerDown(const UiPointer& p) { DragTo(p); }

// A slider keeps following the finger that grabbed it, over it or not.
void ProgressBar::OnPointerDrag(const UiPointer& p, bool) { DragTo(p); }

void ProgressBar::BeforeDraw() {
    // The field is public and may be assigned without SetValue, so it is clamped again for
    // display; the stored value is left alone.
    float v = std::clamp(value, 0.0f, 1.0f);
    if (Sprite* fg = foreground.Get()) {
        fg->fillAmount = v;
        bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
        // A radial foreground keeps its own method and origin; only its amount follows the value.
        if (fg->fillMethod != FillMethod::Radial360) {
            fg->fillMethod = horizontal ? FillMethod::Horizontal : FillMethod::Vertical;
            // Horizontal origin 0 is the left edge, vertical origin 0 the bottom edge.
            fg->fillOrigin = (direction == Direction::RightToLeft || direction == Direction::TopToBottom) ? 1 : 0;
        }
    }
    if (RectTransform* th = thumb.Get()) {
        Vector2 a;
        switch (direction) {
            case Direction::LeftToRight:
                a = {v, 0.5f};
                break;
            case Direction::RightToLeft:
                a = {1 - v, 0.5f};
                break;
            case Direction::BottomToTop:
                a = {0.5f, 1 - v};
                break;
            case Direction::TopToBottom:
                a = {0.5f, v};
                break;
        }
        // Equal anchors keep the thumb at its fixed size, and the zero offset puts its pivot right
        // on the point. The fractions refer to the thumb's parent, so it must be a child of the
        // bar, or of something with the same rectangle, to line up.
        th->anchorMin = th->anchorMax = a;
        th->anchoredPosition = {0, 0};
    }
}

SL_REGISTER(ProgressBar)
void ProgressBar::Reflect(ClassInfo<ProgressBar>& c) {
    // Writing "value" through reflection goes through SetValue, so it snaps with the numberOfSteps
    // in force at that moment and can call the handlers. The other entries are plain field writes.
    c.Name("ProgressBar")
        .Base<Widget>()
        .Property(
            "value", [](const ProgressBar& b) { return b.value; }, [](ProgressBar& b, float v) { b.SetValue(v); })
        .Field("numberOfSteps", &ProgressBar::numberOfSteps)
        .Field("direction", &ProgressBar::direction)
        .Field("isSlider", &ProgressBar::isSlider)
        .Field("touchEnabled", &ProgressBar::touchEnabled)
        .Field("foreground", &ProgressBar::foreground)
        .Message("SetValue", &ProgressBar::SetValue);
}

}  // namespace sl
