#pragma once

#include "platform/render/draw_list_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"

#include <memory>
#include <vector>

namespace sl {

// Adds shapes given in a widget's layout space to a draw list, mapped to the canvas, with the layout's
// alpha applied. Scratch buffers are kept between calls.
class Painter {
public:
    Painter(DrawList2D& list, const RectTransform::Layout& layout) : list_(list), layout_(layout) {}

    // A polygon that triangulates as a fan from its first point. `shade` darkens towards the bottom of
    // `rect` (0: flat). With an image, uv comes from the point's place in `rect`.
    void Fan(const std::vector<Vector2>& polygon, Color color, const UiRect& rect, float shade = 0,
             const std::shared_ptr<Image>& image = nullptr);
    // The band between two outlines of equal length, `outer` in outerColor and `inner` in innerColor.
    void Ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color outerColor, Color innerColor);
    // A quad of a texture (glyphs): corners in layout space.
    void Quad(Vector2 topLeft, Vector2 bottomRight, Vector2 uv0, Vector2 uv1, Color color,
              const std::shared_ptr<Image>& image, bool alphaTexture);

    // Laid-out glyphs moved by `offset`, in `color`; mark-up colours replace it unless `flat` (shadows).
    void Glyphs(const std::vector<PlacedGlyph>& glyphs, Vector2 offset, Color color, bool flat,
                const std::shared_ptr<Image>& atlas);

    // Canvas units per layout unit, and layout units per screen pixel (for hairline feathering).
    float Scale() const { return layout_.toCanvas.UniformScale(); }
    float PixelInLayout() const;

private:
    Color Faded(Color c) const { return {c.r, c.g, c.b, c.a * layout_.alpha}; }
    DrawList2D& list_;
    const RectTransform::Layout& layout_;
    std::vector<Vertex2D> verts_;
    std::vector<uint32_t> idx_;
};

}  // namespace sl
