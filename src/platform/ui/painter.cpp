/*
 * Turns polygons, outlines, quads and glyphs into triangles for a draw list. Points arrive in
 * layout space; texture coordinates and shading are worked out there or passed in, and then the
 * layout's toCanvas map places the vertices. Colours pass through Faded, which applies the
 * layout's alpha. The shape methods share the vertex and index buffers, so each clears them before
 * filling them and submits them before it returns.
 */
#include "platform/ui/painter.h"

#include "platform/input/input.h"

namespace sl {

float Painter::PixelInLayout() const {
    // The product is screen pixels per layout unit, and its inverse the size of one pixel. With a
    // widget scale of 2 and a canvas scale of 1.5, a pixel is 1/3 of a layout unit. A scale near
    // zero yields 1 instead of a huge or infinite number.
    float s = Scale() * Input::CanvasScale();
    return s > 1e-6f ? 1.0f / s : 1.0f;
}

void Painter::Fan(const std::vector<Vector2>& poly, Color color, const UiRect& rect, float shade,
                  const std::shared_ptr<Image>& image) {
    if (poly.size() < 3) return;
    verts_.clear();
    idx_.clear();
    Color c = Faded(color);
    // A rectangle without width or height gives a uv of 0 on that axis instead of dividing by
    // zero.
    float invW = rect.width != 0 ? 1.0f / rect.width : 0, invH = rect.height != 0 ? 1.0f / rect.height : 0;
    for (const Vector2& p : poly) {
        Vector2 uv{(p.x - rect.x) * invW, (p.y - rect.y) * invH};
        Color vc = c;
        if (shade != 0) {
            // Shading runs from none at the top of rect to the full amount at its bottom: a shade
            // of 0.2 multiplies the colour by 0.9 halfway down and by 0.8 at the bottom. Alpha is
            // not darkened.
            float k = 1.0f - shade * uv.y;
            vc = {c.r * k, c.g * k, c.b * k, c.a};
        }
        verts_.push_back({layout_.toCanvas.Apply(p), uv, vc});
    }
    // A polygon of n points gives n - 2 triangles, all sharing point 0; four points give 0 1 2 and
    // 0 2 3.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
        idx_.push_back(0);
        idx_.push_back(i);
        idx_.push_back(i + 1);
    }
    list_.AddTriangles(verts_, idx_, image, false);
}

void Painter::Ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color outerColor,
                   Color innerColor) {
    size_t n = outer.size();
    // Points are paired by index, so outlines of different length are not drawn at all.
    if (n < 3 || inner.size() != n) return;
    verts_.clear();
    idx_.clear();
    Color oc = Faded(outerColor), ic = Faded(innerColor);
    for (size_t i = 0; i < n; ++i) {
        // Outer and inner vertices alternate: point i has its outer vertex at 2i and its inner one
        // at 2i + 1. The index loop below relies on this order.
        verts_.push_back({layout_.toCanvas.Apply(outer[i]), {0, 0}, oc});
        verts_.push_back({layout_.toCanvas.Apply(inner[i]), {0, 0}, ic});
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The modulo closes the band. With four points, the last segment joins vertices 6 and 7 to
        // 0 and 1.
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
        idx_.insert(idx_.end(), {o0, o1, i1, o0, i1, i0});
    }
    list_.AddTriangles(verts_, idx_, nullptr, false);
}

void Painter::Quad(Vector2 tl, Vector2 br, Vector2 uv0, Vector2 uv1, Color color, const std::shared_ptr<Image>& image,
                   bool alphaTexture) {
    verts_.clear();
    idx_.clear();
    Color c = Faded(color);
    // The four corners are mapped one by one, in the order top-left, top-right, bottom-right,
    // bottom-left, so a turned widget gets a turned quad.
    verts_.push_back({layout_.toCanvas.Apply(tl), uv0, c});
    verts_.push_back({layout_.toCanvas.Apply({br.x, tl.y}), {uv1.x, uv0.y}, c});
    verts_.push_back({layout_.toCanvas.Apply(br), uv1, c});
    verts_.push_back({layout_.toCanvas.Apply({tl.x, br.y}), {uv0.x, uv1.y}, c});
    idx_.insert(idx_.end(), {0u, 1u, 2u, 0u, 2u, 3u});
    list_.AddTriangles(verts_, idx_, image, alphaTexture);
}

void Painter::Glyphs(const std::vector<PlacedGlyph>& glyphs, Vector2 offset, Color color, bool flat,
                     const std::shared_ptr<Image>& atlas) {
    if (glyphs.empty()) return;
    verts_.clear();
    idx_.clear();
    verts_.reserve(glyphs.size() * 4);
    idx_.reserve(glyphs.size() * 6);
    Color own = Faded(color);
    for (const PlacedGlyph& g : glyphs) {
        Color c = own;
        // The alpha in own already includes the layout's, so the mark-up colour must not go
        // through Faded as well, or the fade would count twice.
        if (g.markupColor && !flat) c = {g.color.r, g.color.g, g.color.b, g.color.a * own.a};
        Vector2 p0 = g.p0 + offset, p1 = g.p1 + offset;
        // Indices are relative to the shared buffer, so the offset has to be read before this
        // glyph's four vertices are added. The second glyph starts at 4.
        auto base = static_cast<uint32_t>(verts_.size());
        verts_.push_back({layout_.toCanvas.Apply(p0), g.uv0, c});
        verts_.push_back({layout_.toCanvas.Apply({p1.x, p0.y}), {g.uv1.x, g.uv0.y}, c});
        verts_.push_back({layout_.toCanvas.Apply(p1), g.uv1, c});
        verts_.push_back({layout_.toCanvas.Apply({p0.x, p1.y}), {g.uv0.x, g.uv1.y}, c});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx_.push_back(base + k);
    }
    list_.AddTriangles(verts_, idx_, atlas, true);
}

}  // namespace sl
