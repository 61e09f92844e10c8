#pragma once

#include "platform/render/image.h"
#include "platform/ui/widget.h"

#include <memory>

namespace sl {

// How a sprite shows a fill amount below 1.
enum class FillMethod {
    Horizontal,  // from the left edge (origin 0) or the right edge (origin 1)
    Vertical,    // from the bottom edge (origin 0) or the top edge (origin 1)
    Radial360,   // a sweep around the centre starting at the top (origin 0), right (1), bottom (2), left (3)
};

// A filled rectangle: solid, or textured with an Image, tinted by `color`. With a corner radius, a
// border and a shadow it is the panel every screen is built from.
class Sprite : public Widget {
    SL_COMPONENT(Sprite)
public:
    Color color = Color::White();
    std::shared_ptr<Image> image;  // null: solid colour
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial sweeps only
    float fillAmount = 1.0f;    // 0..1

    float cornerRadius = 0;  // canvas units
    float borderWidth = 0;   // an inner outline of borderColor
    Color borderColor = Color::Clear();
    float shadowSize = 0;  // a soft drop shadow spreading this far
    Color shadowColor{0, 0, 0, 0.45f};
    float gradient = 0;  // 0..1: how much darker the bottom edge is than the top

    void Fill(DrawList2D& list, const RectTransform::Layout& layout) const override;
};

}  // namespace sl
