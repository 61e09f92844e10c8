/*
 * Lays out short strings and checks the resulting lines, glyph boxes, colours and font size, plus
 * the UTF-8 decoder. Most tests build a style with the fixture's helper, change a field or two,
 * call LayoutText and inspect the returned value. Expected positions are derived from the measured
 * block instead of fixed font metrics, with a little slack. Without the fonts the tests are
 * skipped.
 */
#include "platform/ui/text_layout.h"

#include "platform/ui/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Fonts::Available()) GTEST_SKIP() << "DejaVu fonts not installed";
    }
    static TextStyle Style(TextAlign align = TextAlign::TopLeft, bool wrap = true, int size = 20) {
        TextStyle s;
        s.alignment = align;
        s.wrap = wrap;
        s.fontSize = size;
        return s;
    }
    // Left and Right find the outer edges of the glyph boxes. With no glyphs they return their
    // huge starting values, which fail any position check.
    static float Left(const TextLayout& l) {
        float x = 1e9f;
        for (const auto& g : l.glyphs) x = std::min(x, g.p0.x);
        return x;
    }
    static float Right(const TextLayout& l) {
        float x = -1e9f;
        for (const auto& g : l.glyphs) x = std::max(x, g.p1.x);
        return x;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    UiRect r{0, 0, 120, 400};
    TextLayout l = LayoutText("Win the race to unlock the next car", r, Style());
    ASSERT_GT(l.lines.size(), 2u);
    std::string joined;
    for (const auto& line : l.lines) {
        // The space at a break belongs to neither line. Joining the lines with single spaces must
        // give back the input, which shows that no word was lost or doubled.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "Win the race to unlock the next car");
    EXPECT_LE(l.size.x, r.width);
    for (const auto& g : l.glyphs) EXPECT_LE(g.p1.x, r.width + 1.0f);
    EXPECT_TRUE(l.fits);
}

TEST_F(TextLayoutTest, LongWordBreaksBetweenLettersAndNewlinesBreak) {
    // There is no space to break at, so the 60 unit width can only be kept by splitting the word.
    TextLayout l = LayoutText("SUPERCALIFRAGILISTIC", {0, 0, 60, 400}, Style());
    EXPECT_GT(l.lines.size(), 2u);
    for (const auto& g : l.glyphs) EXPECT_LE(g.p1.x, 61.0f);

    TextLayout n = LayoutText("A\nB\n\nC", {0, 0, 600, 400}, Style());
    // Two newlines in a row keep an empty line between them.
    EXPECT_EQ(n.lines, (std::vector<std::string>{"A", "B", "", "C"}));
    TextLayout one = LayoutText("no wrap here at all", {0, 0, 40, 400}, Style(TextAlign::TopLeft, false));
    EXPECT_EQ(one.lines.size(), 1u);
    // With wrapping off the text stays on one line, and the overflow is reported through fits.
    EXPECT_FALSE(one.fits);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    UiRect r{0, 0, 400, 100};
    TextLayout tl = LayoutText("GO", r, Style(TextAlign::TopLeft));
    TextLayout c = LayoutText("GO", r, Style(TextAlign::Center));
    TextLayout br = LayoutText("GO", r, Style(TextAlign::BottomRight));
    float w = tl.size.x;
    // The slack is there because a glyph's box need not start exactly at the pen position.
    EXPECT_NEAR(Left(tl), 0, 3);
    EXPECT_NEAR(Left(c), (400 - w) / 2, 3);
    EXPECT_NEAR(Right(br), 400, 3);
    float tlTop = tl.glyphs.front().p0.y, cTop = c.glyphs.front().p0.y, brTop = br.glyphs.front().p0.y;
    EXPECT_LT(tlTop, cTop);
    EXPECT_LT(cTop, brTop);
    // The free height is shared out: a block 24 high in 100 moves down 38 when centred and 76 at
    // the bottom.
    EXPECT_NEAR(cTop - tlTop, (100 - tl.size.y) / 2, 1.5f);
    EXPECT_NEAR(brTop - tlTop, 100 - tl.size.y, 1.5f);
}

TEST_F(TextLayoutTest, MarkupColoursTheGlyphsAndIsNotPrinted) {
    TextLayout plain = LayoutText("AB CD", {0, 0, 400, 100}, Style());
    // Colours nest: green opens inside the still open red, and the two [-] close both, so D is
    // plain again. The space makes no glyph, so C is glyph 2 and D is glyph 3.
    TextLayout marked = LayoutText("A[FF0000]B [00FF00]C[-][-]D", {0, 0, 400, 100}, Style());
    // Fatal on mismatch, because the checks below index both glyph lists.
    ASSERT_EQ(marked.glyphs.size(), plain.glyphs.size());
    EXPECT_EQ(marked.lines, std::vector<std::string>{"AB CD"});
    EXPECT_FALSE(marked.glyphs[0].markupColor);
    EXPECT_EQ(marked.glyphs[1].color, Color::Red());
    EXPECT_EQ(marked.glyphs[2].color, Color::Green());
    EXPECT_FALSE(marked.glyphs[3].markupColor);
    // Same places as without the tags.
    for (size_t i = 0; i < plain.glyphs.size(); ++i) EXPECT_EQ(marked.glyphs[i].p0, plain.glyphs[i].p0);

    TextLayout literal = LayoutText("[FF0000]x", {0, 0, 400, 100}, [] {
        TextStyle s = Style();
        // With markup off the brackets are ordinary characters.
        s.markup = false;
        return s;
    }());
    EXPECT_EQ(literal.lines, std::vector<std::string>{"[FF0000]x"});
}

TEST_F(TextLayoutTest, ShrinkToFitReducesTheFontUntilItFits) {
    // Wrapping is off, so only a smaller font can bring the line within 180 units.
    TextStyle s = Style(TextAlign::Center, false, 40);
    s.shrinkToFit = true;
    TextLayout l = LayoutText("CONTINUE TO GARAGE", {0, 0, 180, 60}, s);
    EXPECT_LT(l.fontSize, 40);
    EXPECT_TRUE(l.fits);
    EXPECT_LE(l.size.x, 180.0f);
}

TEST_F(TextLayoutTest, PixelScaleKeepsLayoutUnitsButRasterizesLarger) {
    TextStyle s1 = Style(), s2 = Style();
    s2.pixelScale = 2.0f;  // a 2560x1440 window
    TextLayout a = LayoutText("Nitro", {0, 0, 400, 100}, s1);
    TextLayout b = LayoutText("Nitro", {0, 0, 400, 100}, s2);
    EXPECT_NEAR(a.size.x, b.size.x, a.size.x * 0.08f);
    EXPECT_NEAR(a.size.y, b.size.y, a.size.y * 0.08f);
    // Twice the pixels: the glyph's share of the atlas is about twice as wide.
    EXPECT_NEAR((b.glyphs[0].uv1.x - b.glyphs[0].uv0.x) / (a.glyphs[0].uv1.x - a.glyphs[0].uv0.x), 2.0f, 0.4f);
}

TEST_F(TextLayoutTest, BrokenUtf8AndMissingGlyphsShowAReplacement) {
    // C3 A9 joins the bits 00011 and 101001 into E9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), (std::vector<uint32_t>{'a', 0xE9, 'z'}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    // A sequence cut short gives one mark per byte, not one for the whole sequence. The overlong
    // form below is treated the same way.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x8F\x81"), (std::vector<uint32_t>{0x1F3C1}));
    TextLayout l = LayoutText("\xFF\xFE ok \xF0\x9F\x8F\x81", {0, 0, 400, 100}, Style());
    // FF and FE can never occur in UTF-8, so they give two marks; with "o" and "k" that makes four
    // even if the last character draws nothing.
    EXPECT_GE(l.glyphs.size(), 4u);  // replacement marks drawn, "ok" drawn
}

}  // namespace
}  // namespace sl
