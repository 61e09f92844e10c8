#pragma once

#include "platform/ui/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// Where text sits in its label's rectangle.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Text in the label's rectangle. `text` may carry colour mark-up: "[RRGGBBAA]" (or "[RRGGBB]") starts a
// colour that replaces the label's own, "[-]" returns to the colour before it; tags nest. Anything that is
// not a well-formed tag is shown as written.
class Label : public Widget {
    SL_COMPONENT(Label)
public:
    std::string text;
    int fontSize = 24;  // canvas units from line to line, roughly
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool wrap = true;          // break lines at the rectangle's width
    bool shrinkToFit = false;  // make the font smaller until the text fits the rectangle
    bool shadow = false;       // a soft dark copy behind the text, for text over busy backgrounds
    bool supportMarkup = true;

    // The text as the player reads it: mark-up tags removed.
    std::string processedText() const;
    // Size of the laid-out text in the label's units, the lines as broken, and the font size used
    // after shrinking, as of now.
    Vector2 printedSize() const;
    std::vector<std::string> printedLines() const;
    int printedFontSize() const;

    void Fill(DrawList2D& list, const RectTransform::Layout& layout) const override;

private:
    struct Cache;
    const Cache& LaidOut(const RectTransform::Layout& layout) const;
    mutable std::shared_ptr<Cache> cache_;
};

// Shows `text` on a label that may be gone; a destroyed or unset label is left alone.
inline void SetLabelText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

}  // namespace sl
