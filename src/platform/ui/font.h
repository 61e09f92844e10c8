#pragma once

#include "platform/render/image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sl {

// One glyph as rasterized into the atlas: its bitmap's place in the atlas and its metrics, in pixels
// of the size it was rasterized at.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas uv; an empty bitmap (a space) has none
    int width = 0, height = 0;             // bitmap size
    int left = 0, top = 0;                 // bitmap offset from the pen position and the line's top
    int advance = 0;                       // pen movement
    bool visible = false;
};

// Vertical metrics of a face at one pixel size.
struct FontMetrics {
    int ascent = 0;
    int lineSkip = 0;  // distance from one line to the next
};

// The game's text faces (DejaVu Sans, regular and bold, from the system's fonts) rasterized through
// SDL2_ttf, with every glyph drawn so far cached in one alpha atlas. Works without a window.
//
// The atlas fills up over a long session with many sizes; it is then cleared and refilled, and its
// generation changes so that cached text layouts know to lay out again.
class Fonts {
public:
    // Whether the faces could be opened (logs once when not).
    static bool Available();
    // Sizes are whole pixels, clamped to a sane range.
    static FontMetrics Metrics(bool bold, int pixelSize);
    static Glyph GetGlyph(bool bold, int pixelSize, uint32_t codepoint);
    // Pixels to add between two glyphs of this pair.
    static int Kerning(bool bold, int pixelSize, uint32_t left, uint32_t right);

    static const std::shared_ptr<Image>& Atlas();
    static uint64_t Generation();
    static int ClampSize(int pixelSize);

    // Where the faces are read from; empty uses the system's DejaVu folder. Takes effect before the
    // first use (tests).
    static void SetFontDirectory(const std::string& directory);
};

}  // namespace sl
