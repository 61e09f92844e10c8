/*
 * Computes where UI objects lie on the canvas. Resolve lays one object out inside its parent's
 * layout, and LayoutOf applies it from the topmost ancestor down to the object. Rectangles stay
 * axis-aligned in layout space, while moves, turns and scales gather in the toCanvas map. Hit
 * tests take a canvas point back through the inverse of that map; centres and bounds go forward
 * through it. Layouts are not cached here, so each query walks the ancestors again.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sl {

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // a widget scaled to nothing hits nothing
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse must undo the translation too, so the offset is the negated original one passed
    // through the inverted linear part. For scale 2 and tx 10 this gives scale 0.5 and tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The two square roots are the lengths of the mapped x and y unit vectors, so turning does not
// affect the result. Scales of 1 and 3 average to 2.
float Affine2::UniformScale() const { return 0.5f * (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)); }

Affine2 Affine2::Rotate(float degrees) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // y grows downwards, so a counterclockwise turn maps (1, 0) to (cos, -sin).
    return {cs, -sn, sn, cs, 0, 0};
}

namespace {
// The node's own move, turn and scale about its pivot point `p`.
Affine2 OwnTransform(const Transform& t, Vector2 p) {
    Vector3 pos = t.localPosition();
    Vector3 scale = t.localScale();
    Quaternion q = t.localRotation();
    bool turned = !(q.x == 0 && q.y == 0 && q.z == 0);
    // An untouched transform returns the exact identity and skips the trigonometry and the
    // products.
    if (pos.x == 0 && pos.y == 0 && scale.x == 1 && scale.y == 1 && !turned) return {};
    // The product applies from right to left: bring the pivot to the origin, scale, turn, then put
    // it back with the move added. Scaling by 2 about (50, 50) takes (60, 50) to (70, 50).
    Affine2 m = Affine2::Translate(p + Vector2{pos.x, pos.y});
    if (turned) m = m * Affine2::Rotate(t.localEulerAngles().z);
    if (scale.x != 1 || scale.y != 1) m = m * Affine2::Scale({scale.x, scale.y});
    return m * Affine2::Translate({-p.x, -p.y});
}
}  // namespace

RectTransform::Layout RectTransform::Resolve(const GameObject& object, const Layout& parent) {
    Layout out;
    const UiRect& pr = parent.rect;
    Vector2 pivotPoint;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        float x0 = pr.x + rt->anchorMin.x * pr.width, x1 = pr.x + rt->anchorMax.x * pr.width;
        float y0 = pr.y + rt->anchorMin.y * pr.height, y1 = pr.y + rt->anchorMax.y * pr.height;
        float w = (x1 - x0) + rt->sizeDelta.x, h = (y1 - y0) + rt->sizeDelta.y;
        // The pivot fraction is used twice: it picks the reference point within the anchored span
        // and the point of the widget that lands there. In a parent from x 0 to 200, with anchors
        // and pivot at 1, offset -16 and sizeDelta 120, the pivot is at 184 and the widget spans
        // 64 to 184.
        pivotPoint = {x0 + (x1 - x0) * rt->pivot.x + rt->anchoredPosition.x,
                      y0 + (y1 - y0) * rt->pivot.y + rt->anchoredPosition.y};
        out.rect = {pivotPoint.x - rt->pivot.x * w, pivotPoint.y - rt->pivot.y * h, w, h};
        out.alpha = parent.alpha * rt->alpha;
    } else {
        out.rect = pr;
        pivotPoint = pr.center();
        out.alpha = parent.alpha;
    }
    // The rectangle was computed in the parent's coordinates, so the object's own transform
    // applies first and the parent's map after it. Swapping the factors would move a child along
    // the canvas axes instead of its turned parent's.
    out.toCanvas = parent.toCanvas * OwnTransform(*object.transform(), pivotPoint);
    return out;
}

RectTransform::Layout RectTransform::LayoutOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // The chain is collected from the object upwards and walked in reverse, because Resolve needs
    // the finished layout of the parent.
    for (const GameObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    Layout l = CanvasLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) l = Resolve(**it, l);
    return l;
}

RectTransform::Layout RectTransform::Current() const { return gameObject() ? LayoutOf(*gameObject()) : CanvasLayout(); }

bool ContainsPoint(const RectTransform::Layout& layout, Vector2 canvasPoint) {
    // Testing in layout space keeps the check a plain rectangle test even for a turned widget.
    // Points on the edges count as inside.
    return layout.rect.Contains(layout.toCanvas.Inverse().Apply(canvasPoint));
}

Vector2 LayoutCenter(const RectTransform::Layout& layout) { return layout.toCanvas.Apply(layout.rect.center()); }

Vector2 RectTransform::CanvasCenter() const { return LayoutCenter(Current()); }

bool RectTransform::ContainsCanvasPoint(Vector2 p) const { return ContainsPoint(Current(), p); }

UiRect RectTransform::CanvasBounds() const {
    Layout l = Current();
    const UiRect& r = l.rect;
    // All four corners are needed, since after a turn any of them can be the outermost. A 100 by
    // 100 square turned by 45 degrees gets a box about 141.4 on a side.
    Vector2 corners[4] = {l.toCanvas.Apply(r.min()), l.toCanvas.Apply({r.xMax(), r.y}), l.toCanvas.Apply(r.max()),
                          l.toCanvas.Apply({r.x, r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetStretch(Vector2 lo, Vector2 hi, float left, float top, float right, float bottom) {
    anchorMin = lo;
    anchorMax = hi;
    pivot = {0.5f, 0.5f};
    // Margins count from the anchored edges. With x anchors 0 and 0.5 in a parent 400 wide, left
    // 10 and right 30 leave 200 - 40 = 160 units, starting at 10. The offset formula depends on
    // the centred pivot set above.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

SL_REGISTER(RectTransform)
void RectTransform::Reflect(ClassInfo<RectTransform>& c) {
    c.Name("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("alpha", &RectTransform::alpha)
        .ReadOnly("rectSize", &RectTransform::rectSize);
}

}  // namespace sl
