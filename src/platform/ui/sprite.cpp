/*
 * Draws a sprite as a stack of polygons: the shadow ring, then the filled face with its soft edge,
 * then the border ring. The outlines come from the shape functions and share one segment count per
 * call, so that each ring can join its two outlines point by point. Later layers go over earlier
 * ones, so their order matters.
 */
#include "platform/ui/sprite.h"

#include "platform/core/reflection.h"
#include "platform/ui/painter.h"
#include "platform/ui/shape.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
// One segment per 2.5 pixels of radius, rounded down and held to 2..12: a 10 pixel radius gets 4.
int CornerSegments(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels / 2.5f), 2, 12); }

// A negative `by` grows the rectangle, which the shadow and the feather rely on.
UiRect Inset(const UiRect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }
}  // namespace

void Sprite::Fill(DrawList2D& list, const RectTransform::Layout& layout) const {
    const UiRect& r = layout.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Painter paint(list, layout);
    float px = paint.PixelInLayout();
    float radius = std::min(cornerRadius, 0.5f * std::min(r.width, r.height));
    // Square corners need no arc, so one segment is enough.
    int seg = cornerRadius > 0 ? CornerSegments(radius / px) : 1;

    if (shadowSize > 0 && shadowColor.a > 0) {
        // Falls a little below the sprite, fading out over shadowSize.
        UiRect sr{r.x, r.y + shadowSize * 0.35f, r.width, r.height};
        auto inner = shape::RoundedRect(sr, radius, seg);
        auto outer = shape::RoundedRect(Inset(sr, -shadowSize), radius + shadowSize, seg);
        Color edge{shadowColor.r, shadowColor.g, shadowColor.b, 0};
        paint.Ring(outer, inner, edge, shadowColor);
    }

    auto outline = shape::RoundedRect(r, radius, seg);
    auto filled = shape::FillPolygon(outline, r, fillMethod, fillOrigin, fillClockwise, fillAmount);
    if (color.a > 0 && !filled.empty()) {
        paint.Fan(filled, color, r, gradient, image);
        // The feather follows the whole outline, so it is drawn only when the fill covers all of
        // it.
        if (fillAmount >= 1 && !image && cornerRadius > 0) {
            // A hairline fading to nothing smooths the rounded edge without multisampling.
            auto feather = shape::RoundedRect(Inset(r, -px), radius + px, seg);
            paint.Ring(feather, outline, {color.r, color.g, color.b, 0}, color);
        }
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        // Capping at half the shorter side keeps the inner outline from turning inside out.
        float bw = std::min(borderWidth, 0.5f * std::min(r.width, r.height));
        auto inner = shape::RoundedRect(Inset(r, bw), std::max(0.0f, radius - bw), seg);
        paint.Ring(outline, inner, borderColor, borderColor);
    }
}

SL_REGISTER(Sprite)
void Sprite::Reflect(ClassInfo<Sprite>& c) {
    c.Name("Sprite")
        .Base<Widget>()
        .Field("color", &Sprite::color)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("fillMethod", &Sprite::fillMethod)
        .Field("fillOrigin", &Sprite::fillOrigin)
        .Field("fillClockwise", &Sprite::fillClockwise)
        .Field("cornerRadius", &Sprite::cornerRadius)
        .Field("borderWidth", &Sprite::borderWidth)
        .Field("borderColor", &Sprite::borderColor)
        .Field("shadowSize", &Sprite::shadowSize)
        .Field("shadowColor", &Sprite::shadowColor)
        .Field("gradient", &Sprite::gradient)
        .ReadOnly("hasImage", [](const Sprite& s) { return s.image != nullptr; });
}

}  // namespace sl
