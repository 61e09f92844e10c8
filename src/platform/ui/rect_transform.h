#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace sl {

// An axis-aligned rectangle in canvas units (y down).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

// A 2D affine map (rotation, scale, translation): p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Length of a unit of this space in canvas units (the mean of both axes).
    float UniformScale() const;

    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Positive degrees turn counterclockwise on screen.
    static Affine2 Rotate(float degrees);
};

// Where a widget sits: a rectangle anchored inside its parent's rectangle, like the layout of any
// retained-mode UI. Anchors and the pivot are fractions of the parent's (anchors) and own (pivot)
// rectangle, (0, 0) top-left and (1, 1) bottom-right. With both anchors equal the widget has a fixed
// size, `sizeDelta`, and `anchoredPosition` places its pivot relative to the anchor; with anchors apart
// it stretches and `sizeDelta` is added to the anchored span (negative margins shrink it).
//
// The object's Transform moves, turns and scales the widget and everything under it, about the pivot:
// localPosition x and y in canvas units (y down), localEulerAngles.z in degrees counterclockwise,
// localScale x and y. Animations use these for slides, pops and needles.
//
// An object without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
    SL_COMPONENT(RectTransform)
public:
    bool IsUiPart() const override { return true; }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // Multiplies the alpha of every widget on this object and below it (a panel fades as one).
    float alpha = 1.0f;

    // A laid-out node: its rectangle in its own space and the map from that space to the canvas.
    struct Layout {
        UiRect rect{0, 0, kCanvasWidth, kCanvasHeight};
        Affine2 toCanvas;
        float alpha = 1.0f;
    };

    // The whole canvas, the parent of every top-level widget.
    static Layout CanvasLayout() { return {}; }
    // Lays out `object` inside its parent's layout (with or without a RectTransform on it).
    static Layout Resolve(const GameObject& object, const Layout& parent);
    // Lays out `object` from the canvas down, through its ancestors.
    static Layout LayoutOf(const GameObject& object);

    // This widget's layout now.
    Layout Current() const;
    // The size of the laid-out rectangle, in the parent's units.
    Vector2 rectSize() const { return Current().rect.size(); }
    // Canvas position of the rectangle's centre, and whether a canvas point falls inside it.
    Vector2 CanvasCenter() const;
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
    // The smallest canvas-aligned box around the (possibly turned) rectangle.
    UiRect CanvasBounds() const;

    // Fixed size: the pivot `position` away from the anchor point (both anchors at `anchor`).
    void SetAnchored(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size);
    // Stretch between the anchors with margins from the parent's edges (left, top, right, bottom).
    void SetStretch(Vector2 anchorLo, Vector2 anchorHi, float left, float top, float right, float bottom);
};

bool ContainsPoint(const RectTransform::Layout& layout, Vector2 canvasPoint);
Vector2 LayoutCenter(const RectTransform::Layout& layout);

}  // namespace sl
