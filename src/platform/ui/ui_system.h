#pragma once

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widget.h"

#include <span>
#include <vector>

namespace sl {

class DrawList2D;

// The widget toolkit's engine system. At the start of each frame (after the input system) it routes
// the touches: the topmost active widget with an enabled touch area under a finger that goes down gets
// the press and keeps that finger until it lifts; lifting over the same widget is a click. The mouse
// (finger 0) hovers widgets while no button is held. In the render hook (before the renderer's) it
// fills the frame's overlay draw list with every active widget in hierarchy order.
//
// After the touches it runs the keyboard and gamepad focus (FocusNavigator) and, while the focus
// shows, draws its mark just after the focused button.
//
// Widgets are ordered by the sort order of their canvas (Canvas), then by hierarchy.
//
// It also registers the widget locator the script driver taps with, and draws the debug overlay.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void BeginFrame() override;
    void Render() override;
    void SceneUnloading() override;

    static UiSystem* Current();

    using Entry = UiEntry;
    // Every active, enabled widget of the current engine in drawing order.
    static void Collect(std::vector<Entry>& out);
    // The same, bringing each widget up to date for drawing (Widget::BeforeDraw) on the way.
    static void CollectWidgets(std::vector<Entry>& out, bool prepare);
    // The widget a touch at this canvas point goes to: the last drawn one with an enabled touch area
    // that contains the point. Null when none.
    static Widget* WidgetAt(Vector2 canvasPoint);
    // Whether a touch at the centre of this widget's rectangle reaches it (nothing covers it): what
    // desktop keys for an on-screen control check, so that they respect pop-ups as fingers do.
    static bool IsTopmost(const Widget& widget);
    // The same for several widgets against one walk of the scene: `out[i]` for `widgets[i]` (false for
    // a null one). A control that checks a few buttons every frame pays for one walk.
    static void AreTopmost(std::span<const Widget* const> widgets, std::span<bool> out);

    FocusNavigator& Focus() { return focus_; }

    // The work of each hook, for tests and benchmarks.
    void RouteTouches();
    void FillDrawList(DrawList2D& list);

    // The frame statistics read-out drawn over everything while shown; F3 toggles it.
    DebugOverlay& Overlay() { return overlay_; }

private:
    struct Capture {
        int fingerId;
        Ref<Widget> widget;
    };
    Widget* HitTest(Vector2 canvasPoint) const { return TopmostAt(entries_, canvasPoint); }
    bool InputArrived() const;
    void HoverWith(Vector2 canvasPoint, bool mouseKnown);

    std::vector<Capture> captures_;
    std::vector<Entry> entries_;  // reused every frame
    Ref<Widget> hovered_;
    Vector2 lastMouse_{-1, -1};
    bool mouseMoved_ = false;
    bool pointerUsed_ = false;  // this frame: a finger went down or the mouse moved
    FocusNavigator focus_;
    DebugOverlay overlay_;
};

// Registers the locator that gives the script driver a widget's centre (UiSystem does this itself).
void RegisterWidgetLocator();

}  // namespace sl
