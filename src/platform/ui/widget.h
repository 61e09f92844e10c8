#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace sl {

class DrawList2D;

// A finger (or the mouse, finger 0) as a widget sees it.
struct UiPointer {
    int fingerId = 0;
    Vector2 canvas;  // canvas units
    Vector2 local;   // in the widget's own layout space (its rectangle's coordinates)
};

// Base of every widget component. Widgets are drawn over the 3D view in hierarchy order (parents
// before children, siblings in order, components in order on an object); the last one drawn is on top
// and is the first asked for a touch.
class Widget : public Component {
    SL_COMPONENT(Widget)
public:
    bool IsUiPart() const override { return true; }
    // This object's layout now.
    RectTransform::Layout Layout() const;

    // Whether this widget has an enabled touch area: it then takes the touches that land on it, and
    // nothing beneath it gets them.
    virtual bool AcceptsTouch() const { return false; }
    // Touch events from the UI system. `over`: the finger is (still) over this widget and nothing
    // above it.
    virtual void OnPointerDown(const UiPointer&) {}
    virtual void OnPointerDrag(const UiPointer&, bool /*over*/) {}
    virtual void OnPointerUp(const UiPointer&, bool /*over*/) {}
    virtual void OnHover(bool /*hovered*/) {}

    // Brings derived state up to date just before the frame is drawn (a bar's fill follows its value).
    virtual void BeforeDraw() {}
    // Adds this widget's triangles in canvas units.
    virtual void Fill(DrawList2D& /*list*/, const RectTransform::Layout& /*layout*/) const {}
};

// One laid-out widget of the current frame, in drawing order.
struct UiEntry {
    Widget* widget;
    RectTransform::Layout layout;
    int order = 0;  // the sort order of the canvas it is on
};

}  // namespace sl
