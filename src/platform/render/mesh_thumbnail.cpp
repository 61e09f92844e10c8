/*
 * Rasterizes meshes in software into a small picture. RenderThumbnail goes over the pieces twice:
 * first to find their extent in view space, which fixes the scale and centre, then to project each
 * triangle into the pixels of an enlarged Canvas. The canvas holds colour, coverage and depth for
 * each large pixel. Its Triangle method fills them in, and Resolve, which must come last, averages
 * them into the final image.
 */
#include "platform/render/mesh_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl {
namespace {

constexpr int kSupersample = 2;

struct Vertex {
    Vector3 at;  // x, y in pixels of the large picture, z the depth (smaller is nearer)
    Vector3 normal;
};

// The view's three axes, square to each other and of unit length, so a dot product with each gives
// a point's view coordinates. There is no division by depth, which makes the view orthographic.
struct Frame {
    Vector3 right, up, forward;
    Vector3 ToView(Vector3 p) const { return {Vector3::Dot(p, right), Vector3::Dot(p, up), Vector3::Dot(p, forward)}; }
};

Frame MakeFrame(const ThumbnailView& view) {
    Frame f;
    f.forward = view.direction.Normalized();
    // The view's up only sets the roll: right is made square to it and to forward, then up is
    // rebuilt from those two. It must not be parallel to the direction, as the cross product would
    // then be zero.
    f.right = Vector3::Cross(view.up, f.forward).Normalized();
    f.up = Vector3::Cross(f.forward, f.right);
    return f;
}

class Canvas {
public:
    explicit Canvas(int size)
        : size_(size),
          color_(static_cast<size_t>(size * size), Vector3{}),
          covered_(static_cast<size_t>(size * size), 0),
          depth_(static_cast<size_t>(size * size), std::numeric_limits<float>::max()) {}

    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, Color base, const Frame& f) {
        // Twice the signed area, with a sign that follows the winding. Dividing the edge values by
        // it makes the weights positive inside for either winding, so both sides draw. Slivers are
        // dropped first because the division would blow up.
        const float area = Edge(a.at, b.at, c.at.x, c.at.y);
        if (std::fabs(area) < 1e-8f) return;
        // The bounding box is cut to the picture, which keeps each index below inside the arrays.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.x, b.at.x, c.at.x}))));
        const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({a.at.x, b.at.x, c.at.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
        const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the share of the area opposite its corner. For a (0, 0), b (4,
                // 0), c (0, 4) the area value is 16, and pixel (0, 0), sampled at (0.5, 0.5), gets
                // wa = 12 / 16 = 0.75 and wb = wc = 0.125.
                const float wa = Edge(b.at, c.at, px, py) / area;
                const float wb = Edge(c.at, a.at, px, py) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.at.z + wb * b.at.z + wc * c.at.z;
                const size_t i = static_cast<size_t>(y * size_ + x);
                // At equal depth the earlier triangle stays, so coplanar pieces settle by draw
                // order.
                if (z >= depth_[i]) continue;
                depth_[i] = z;
                covered_[i] = 1;
                color_[i] = Shade(a.normal * wa + b.normal * wb + c.normal * wc, base, f);
            }
    }

    // Box-filters the large picture down by kSupersample.
    std::shared_ptr<Image> Resolve(int out) const {
        auto img = Image::Create(out, out, 0);
        for (int y = 0; y < out; ++y)
            for (int x = 0; x < out; ++x) {
                Vector3 sum{};
                int hits = 0;
                for (int sy = 0; sy < kSupersample; ++sy)
                    for (int sx = 0; sx < kSupersample; ++sx) {
                        // This indexing needs size_ to be out times kSupersample, as
                        // RenderThumbnail sets it up.
                        const size_t i = static_cast<size_t>((y * kSupersample + sy) * size_ + x * kSupersample + sx);
                        if (!covered_[i]) continue;
                        sum = sum + color_[i];
                        ++hits;
                    }
                if (!hits) continue;
                // Colour is averaged over the covered samples only and coverage goes into alpha,
                // so edges do not darken towards the black background. One hit in four keeps its
                // full colour with alpha 64.
                const Vector3 c = sum * (1.0f / static_cast<float>(hits));
                auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
                img->SetPixel(x, y, byte(c.x), byte(c.y), byte(c.z),
                              byte(static_cast<float>(hits) / static_cast<float>(kSupersample * kSupersample)));
            }
        return img;
    }

private:
    static float Edge(Vector3 a, Vector3 b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    }

    // A key light from over the viewer's right shoulder, a fill from below and a soft highlight.
    static Vector3 Shade(Vector3 n, Color base, const Frame& f) {
        n = n.Normalized();
        const Vector3 toViewer = f.forward * -1.0f;
        if (Vector3::Dot(n, toViewer) < 0) n = n * -1.0f;  // the far side of a thin or mirrored piece
        const Vector3 key = (f.up * 0.8f + f.right * 0.45f + toViewer * 0.6f).Normalized();
        const float diffuse = std::max(0.0f, Vector3::Dot(n, key));
        // The fill runs from 0.3 on surfaces seen edge-on to 0.45 on those facing the viewer, so
        // parts the key light misses still show their colour.
        const float fill = 0.3f + 0.15f * std::max(0.0f, Vector3::Dot(n, toViewer));
        const Vector3 half = (key + toViewer).Normalized();
        // The highlight is added equally to all three channels, so it looks white on any base
        // colour. The sum can pass 1, which Resolve clamps.
        const float specular = 0.35f * std::pow(std::max(0.0f, Vector3::Dot(n, half)), 24.0f);
        const float light = fill + 0.75f * diffuse;
        return {base.r * light + specular, base.g * light + specular, base.b * light + specular};
    }

    int size_;
    std::vector<Vector3> color_;
    std::vector<uint8_t> covered_;
    std::vector<float> depth_;
};

}  // namespace

std::shared_ptr<Image> RenderThumbnail(const std::vector<ThumbnailPiece>& pieces, const ThumbnailView& view) {
    const int out = std::max(1, view.size);
    const Frame f = MakeFrame(view);
    // The extent of everything in view space, to fit the square.
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
    Vector3 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), 0};
    bool any = false;
    for (const ThumbnailPiece& piece : pieces) {
        if (!piece.mesh || piece.mesh->indices.size() < 3) continue;
        // Each position counts towards the extent, even one that no triangle uses.
        for (Vector3 p : piece.mesh->positions) {
            const Vector3 v = f.ToView(piece.model.MultiplyPoint(p));
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), 0};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), 0};
            any = true;
        }
    }
    if (!any) return Image::Create(out, out, 0);
    const int big = out * kSupersample;
    // The margin is in final pixels, so it is scaled up too. Size 96 with margin 6 gives (96 - 12)
    // * 2 = 168 large pixels; an oversized margin still leaves one final pixel.
    const float usable = static_cast<float>(std::max(1, out - 2 * std::max(0, view.margin)) * kSupersample);
    // The larger side sets one scale for both axes, which keeps proportions, and the floor stops a
    // division by zero when all points coincide on screen.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const float scale = usable / extent;
    const Vector3 centre = (lo + hi) * 0.5f;
    const float mid = static_cast<float>(big) * 0.5f;
    Canvas canvas(big);
    for (const ThumbnailPiece& piece : pieces) {
        if (!piece.mesh) continue;
        const MeshData& m = *piece.mesh;
        const bool smooth = m.normals.size() == m.positions.size();
        auto vertex = [&](uint32_t index) {
            const Vector3 v = f.ToView(piece.model.MultiplyPoint(m.positions[index]));
            Vertex out;
            // Rows count downwards, so y is subtracted to put the view's up at the top.
            out.at = {mid + (v.x - centre.x) * scale, mid - (v.y - centre.y) * scale, v.z};
            out.normal = smooth ? piece.model.MultiplyVector(m.normals[index]) : Vector3{};
            return out;
        };
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
            // A triangle with an index out of range is skipped before vertex reads the arrays.
            if (ia >= m.positions.size() || ib >= m.positions.size() || ic >= m.positions.size()) continue;
            Vertex a = vertex(ia), b = vertex(ib), c = vertex(ic);
            if (!smooth) {
                // Without a normal for each position, the triangle is shaded flat from its placed
                // edges. Neither the length nor the sign matters, since Shade normalizes it and
                // turns it to the viewer.
                const Vector3 wa = piece.model.MultiplyPoint(m.positions[ia]);
                const Vector3 n = Vector3::Cross(piece.model.MultiplyPoint(m.positions[ib]) - wa,
                                                 piece.model.MultiplyPoint(m.positions[ic]) - wa);
                a.normal = b.normal = c.normal = n;
            }
            canvas.Triangle(a, b, c, piece.color, f);
        }
    }
    return canvas.Resolve(out);
}

}  // namespace sl
