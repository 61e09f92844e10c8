#pragma once

#include "platform/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace sl {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
};

// Splits label text with colour mark-up into runs. "[RRGGBB]" and "[RRGGBBAA]" (hexadecimal, either
// case) start a colour, "[-]" goes back to the one before; tags nest. A tag's alpha multiplies the
// base colour's, so fading a label fades its coloured words too. Anything else in brackets, a "[-]"
// with nothing open, and a bracket never closed are text.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base);
// The text without its tags, as the player reads it.
std::string StripMarkup(std::string_view text);

}  // namespace sl
