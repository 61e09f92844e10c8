#pragma once

#include "platform/core/math.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

// One glyph placed in a label's layout space.
struct PlacedGlyph {
    Vector2 p0, p1;  // corners
    Vector2 uv0, uv1;
    Color color;  // from the mark-up, or white for the label's own colour
    bool markupColor = false;
};

struct TextStyle {
    int fontSize = 24;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    bool shrinkToFit = false;
    bool markup = true;
    float pixelScale = 1.0f;  // screen pixels per layout unit: glyphs are rasterized at that size
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<std::string> lines;  // the text of each line as broken, without mark-up
    Vector2 size;                    // of the laid-out text, in layout units
    int fontSize = 0;                // after shrinking to fit
    bool fits = true;                // whether it fits the rectangle
};

// Decodes UTF-8; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// Lays text out in a rectangle: mark-up colours, line breaks at "\n", wrapping at spaces (a word wider
// than the rectangle breaks between letters), alignment of each line and of the block, and shrinking
// the font until the text fits when asked. Without fonts nothing is placed.
TextLayout LayoutText(std::string_view text, const UiRect& rect, const TextStyle& style);

}  // namespace sl
