/*
 * Lays out a label's text and draws it, keeping the last layout so that an unchanged label costs a
 * comparison per frame. Drawing and the printed-size queries all go through LaidOut, which gathers
 * the style, compares it with the cache and lays out again on a difference. The glyphs point into
 * the font atlas, so its generation is part of that comparison.
 */
#include "platform/ui/label.h"

#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/markup.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_layout.h"

#include <cmath>

namespace sl {
namespace {
// Counted in bytes of the raw text, mark-up tags included.
constexpr size_t kMaxLaidOutBytes = 2048;
}  // namespace

// The last layout, kept while nothing that shapes it changes (colour and alpha are applied when drawn).
struct Label::Cache {
    // The full text, not the shortened one, so a change beyond the cut also causes a new layout.
    std::string text;
    TextStyle style;
    float width = -1, height = -1;
    uint64_t generation = 0;
    TextLayout layout;
    UiRect rect;

    // Compares the rectangle's size but not its position, so a label that merely moves keeps its
    // layout.
    bool Matches(const std::string& t, const TextStyle& s, const UiRect& r, uint64_t gen) const {
        return gen == generation && r.width == width && r.height == height && t == text &&
               s.fontSize == style.fontSize && s.bold == style.bold && s.alignment == style.alignment &&
               s.wrap == style.wrap && s.shrinkToFit == style.shrinkToFit && s.markup == style.markup &&
               s.pixelScale == style.pixelScale;
    }
};

std::string Label::processedText() const { return supportMarkup ? StripMarkup(text) : text; }

const Label::Cache& Label::LaidOut(const RectTransform::Layout& layout) const {
    TextStyle st;
    st.fontSize = fontSize;
    st.bold = bold;
    st.alignment = alignment;
    st.wrap = wrap;
    st.shrinkToFit = shrinkToFit;
    st.markup = supportMarkup;
    // Part of the cached style, so a change of the label's own scale or of the canvas scale lays
    // the text out again.
    st.pixelScale = layout.toCanvas.UniformScale() * Input::CanvasScale();
    if (!cache_) cache_ = std::make_shared<Cache>();
    uint64_t gen = Fonts::Generation();
    const UiRect& r = layout.rect;
    if (!cache_->Matches(text, st, r, gen)) {
        cache_->text = text;
        cache_->style = st;
        cache_->width = r.width;
        cache_->height = r.height;
        // Lay out at the origin; the rectangle's position is added when drawing. No label shows more than
        // a few lines, so an over-long text (from a file or a save) is laid out only as far as it can be
        // seen: a megabyte of it must not cost seconds a frame.
        std::string_view shown = text;
        // Declared outside the branch because `shown` is a view into it until the layout is done.
        std::string cut;
        if (shown.size() > kMaxLaidOutBytes) {
            // Steps back over UTF-8 continuation bytes so that no character is split. If byte 2048
            // is the second byte of a two-byte character, n becomes 2047 and that character is
            // dropped whole.
            size_t n = kMaxLaidOutBytes;
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
            cut = text.substr(0, n) + "\u2026";
            shown = cut;
        }
        cache_->layout = LayoutText(shown, {0, 0, r.width, r.height}, st);
        // Read again after the layout, because rasterizing new glyphs can clear the atlas and
        // raise the number; the earlier value would not match on the next call.
        cache_->generation = Fonts::Generation();
    }
    cache_->rect = r;
    return *cache_;
}

Vector2 Label::printedSize() const { return LaidOut(Layout()).layout.size; }
std::vector<std::string> Label::printedLines() const { return LaidOut(Layout()).layout.lines; }
int Label::printedFontSize() const { return LaidOut(Layout()).layout.fontSize; }

void Label::Fill(DrawList2D& list, const RectTransform::Layout& layout) const {
    // An empty or fully transparent label returns before any layout work.
    if (text.empty() || color.a <= 0) return;
    const Cache& c = LaidOut(layout);
    if (c.layout.glyphs.empty()) return;
    Painter paint(list, layout);
    Vector2 origin = layout.rect.min();
    if (shadow) {
        // The offset is 6% of the font size used after shrinking, but at least 1: size 40 gives
        // 2.4, size 16 would give 0.96 and gets 1.
        float off = std::max(1.0f, static_cast<float>(c.layout.fontSize) * 0.06f);
        // Drawn first so that it lies behind the text; its alpha follows the label's, so both fade
        // together.
        paint.Glyphs(c.layout.glyphs, origin + Vector2{off, off}, {0, 0, 0, 0.6f * color.a}, true, Fonts::Atlas());
    }
    paint.Glyphs(c.layout.glyphs, origin, color, false, Fonts::Atlas());
}

SL_REGISTER(Label)
void Label::Reflect(ClassInfo<Label>& c) {
    c.Name("Label")
        .Base<Widget>()
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("alignment", &Label::alignment)
        .Field("bold", &Label::bold)
        .Field("wrap", &Label::wrap)
        .Field("shrinkToFit", &Label::shrinkToFit)
        .Field("shadow", &Label::shadow)
        .Field("supportMarkup", &Label::supportMarkup)
        .ReadOnly("processedText", &Label::processedText)
        .ReadOnly("printedSize", &Label::printedSize)
        .ReadOnly("printedFontSize", &Label::printedFontSize);
}

}  // namespace sl
