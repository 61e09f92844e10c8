/*
 * Turns a string into placed glyphs for a rectangle. The text is decoded to code points with
 * colours, broken into lines measured in screen pixels, shrunk if asked, and then walked with a
 * pen that places the glyphs. Measuring happens in whole pixels at the rasterized size, and
 * results are divided by the pixel scale to return to layout units. LayoutText wraps a single pass
 * in a check that the glyph atlas was not cleared meanwhile.
 */
#include "platform/ui/text_layout.h"

#include "platform/ui/font.h"
#include "platform/ui/markup.h"

#include <algorithm>
#include <cmath>

namespace sl {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Counts the continuation bytes that must follow; it stays 0 for a byte that cannot start
        // a sequence, which marks it as broken.
        size_t n = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0)
            n = 1, cp = b & 0x1Fu;
        else if ((b & 0xF0) == 0xE0)
            n = 2, cp = b & 0x0Fu;
        else if ((b & 0xF8) == 0xF0)
            n = 3, cp = b & 0x07u;
        bool ok = n > 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        for (size_t k = 1; ok && k <= n; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last code point are broken too.
        static constexpr uint32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
        // The minimum is looked up by continuation count: C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        if (!ok || cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so valid text after a broken start survives: E2 82 41
            // gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

namespace {
struct Char {
    uint32_t cp;
    Color color;
    bool markupColor;
};

struct Line {
    size_t begin, end;  // into the character list, end exclusive
    int width;          // pixels
};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Adds the kerning towards the next character to the glyph's own advance. Line breaking and glyph
// placement both use it, so measured widths match the pen's movement.
int Advance(bool bold, int px, const std::vector<Char>& chars, size_t i) {
    int a = Fonts::GetGlyph(bold, px, chars[i].cp).advance;
    if (i + 1 < chars.size()) a += Fonts::Kerning(bold, px, chars[i].cp, chars[i + 1].cp);
    return a;
}

// Breaks the characters into lines no wider than maxWidth pixels (when wrapping).
std::vector<Line> BreakLines(const std::vector<Char>& chars, bool bold, int px, bool wrap, int maxWidth) {
    std::vector<Line> lines;
    // SIZE_MAX means the current line has no space to break at yet.
    size_t begin = 0, lastSpace = SIZE_MAX;
    int width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            // The newline belongs to neither line, so two in a row give an empty line between
            // them.
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        int adv = Advance(bold, px, chars, i);
        // A space never starts a wrap itself, and i > begin puts at least one character on each
        // line, however narrow the rectangle is.
        if (wrap && cp != ' ' && width + adv > maxWidth && i > begin) {
            if (lastSpace != SIZE_MAX) {
                // Break at the last space; it is not drawn.
                lines.push_back({begin, lastSpace, widthAtSpace});
                // The characters after the space move down and are measured again. With 10 pixel
                // characters and a limit of 45, "aa bb" overflows at the last "b": the first line
                // is "aa" at 20, and the new one starts with width 10 before that "b" is added.
                begin = lastSpace + 1;
                width = 0;
                for (size_t k = begin; k < i; ++k) width += Advance(bold, px, chars, k);
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += adv;
    }
    // The last line is added even when empty, so a trailing newline still takes up a line's
    // height.
    lines.push_back({begin, chars.size(), width});
    // Trailing spaces do not count towards alignment.
    for (Line& l : lines)
        while (l.end > l.begin && chars[l.end - 1].cp == ' ') {
            l.width -= Advance(bold, px, chars, l.end - 1);
            --l.end;
        }
    return lines;
}
}  // namespace

namespace {
TextLayout LayoutOnce(std::string_view text, const UiRect& rect, const TextStyle& style) {
    TextLayout out;
    out.fontSize = style.fontSize;
    if (!Fonts::Available() || text.empty()) return out;

    std::vector<Char> chars;
    auto add = [&](std::string_view s, Color c, bool marked) {
        for (uint32_t cp : DecodeUtf8(s)) {
            // Dropping the carriage return makes "\r\n" a single break.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            chars.push_back({cp, c, marked});
        }
    };
    if (style.markup) {
        // A base no tag can produce tells the label's own colour from the mark-up's.
        constexpr Color kOwn{-1, -1, -1, 1};
        for (const TextRun& r : ParseMarkup(text, kOwn)) add(r.text, r.color, r.color.r >= 0);
    } else {
        add(text, Color::White(), false);
    }

    // A zero or tiny scale falls back to 1, as it is a divisor further down.
    float scale = style.pixelScale > 1e-4f ? style.pixelScale : 1.0f;
    int maxWidth = std::max(1, static_cast<int>(std::floor(rect.width * scale)));
    int maxHeight = static_cast<int>(std::floor(rect.height * scale));
    int size = std::max(1, style.fontSize);
    std::vector<Line> lines;
    FontMetrics m;
    int px = 0;
    for (;;) {
        // Layout units become pixels here: size 16 at scale 1.5 asks for 24.
        px = Fonts::ClampSize(static_cast<int>(std::lround(static_cast<float>(size) * scale)));
        m = Fonts::Metrics(style.bold, px);
        lines = BreakLines(chars, style.bold, px, style.wrap, maxWidth);
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        int height = static_cast<int>(lines.size()) * m.lineSkip;
        // Height gets one pixel of slack; the width is tested here only without wrapping, since
        // wrapped lines are checked next.
        out.fits = height <= maxHeight + 1 && (style.wrap ? true : widest <= maxWidth);
        if (style.wrap)
            for (const Line& l : lines)
                if (l.width > maxWidth) out.fits = false;  // a single glyph wider than the rectangle
        // Sizes fall by about a tenth, such as 24, 21, 18, 16, and stop at 8 even if the text
        // still does not fit. Lines are broken anew for each size, because a smaller font changes
        // where they wrap.
        if (out.fits || !style.shrinkToFit || size <= 8) break;
        size = std::max(8, static_cast<int>(static_cast<float>(size) * 0.9f));
    }
    out.fontSize = size;

    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    int blockHeight = static_cast<int>(lines.size()) * m.lineSkip;
    out.size = {static_cast<float>(widest) / scale, static_cast<float>(blockHeight) / scale};

    // The alignment value is read as row * 3 + column: 4 gives column 1 and row 1, centred both
    // ways.
    int col = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(style.alignment) / 3;  // 0 top, 1 middle, 2 bottom
    float top = rect.y;
    // A block taller than the rectangle gets a negative offset here and sticks out equally above
    // and below.
    if (row == 1) top = rect.y + (rect.height - out.size.y) * 0.5f;
    if (row == 2) top = rect.yMax() - out.size.y;
    // Whole pixels keep glyphs sharp.
    auto snap = [&](float layoutUnits) { return std::round(layoutUnits * scale) / scale; };

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        std::string lineText;
        float lineWidth = static_cast<float>(l.width) / scale;
        float x = rect.x;
        if (col == 1) x = rect.x + (rect.width - lineWidth) * 0.5f;
        if (col == 2) x = rect.xMax() - lineWidth;
        // The pen runs in pixels and is converted back per glyph, so advances add up without
        // rounding between characters.
        float penX = snap(x) * scale;
        float lineTop = snap(top) * scale + static_cast<float>(li) * static_cast<float>(m.lineSkip);
        for (size_t i = l.begin; i < l.end; ++i) {
            AppendUtf8(lineText, chars[i].cp);
            Glyph g = Fonts::GetGlyph(style.bold, px, chars[i].cp);
            // Glyphs with nothing to draw place no quad but still move the pen and stay in the
            // line's text.
            if (g.visible) {
                PlacedGlyph pg;
                float gx = penX + static_cast<float>(g.left), gy = lineTop + static_cast<float>(g.top);
                pg.p0 = {gx / scale, gy / scale};
                pg.p1 = {(gx + static_cast<float>(g.width)) / scale, (gy + static_cast<float>(g.height)) / scale};
                pg.uv0 = {g.u0, g.v0};
                pg.uv1 = {g.u1, g.v1};
                pg.color = chars[i].color;
                pg.markupColor = chars[i].markupColor;
                out.glyphs.push_back(pg);
            }
            penX += static_cast<float>(Advance(style.bold, px, chars, i));
        }
        out.lines.push_back(std::move(lineText));
    }
    return out;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const UiRect& rect, const TextStyle& style) {
    // Read before the first pass so that a clear during it shows up as a changed number; the
    // layout then runs at most once more.
    uint64_t generation = Fonts::Generation();
    TextLayout out = LayoutOnce(text, rect, style);
    // The atlas filled up and was cleared on the way: the glyphs placed before that point moved.
    if (Fonts::Generation() != generation) out = LayoutOnce(text, rect, style);
    return out;
}

}  // namespace sl
