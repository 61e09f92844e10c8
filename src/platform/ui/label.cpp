#include "platform/ui/label.h"

#include "platform/core/reflection.h"
#include "platform/ui/markup.h"

namespace sl {

std::string Label::processedText() const { return supportMarkup ? StripMarkup(text) : text; }

void Label::Fill(DrawList2D&, const RectTransform::Layout&) const {}

SL_REGISTER(Label)
void Label::Reflect(ClassInfo<Label>& c) {
    c.Name("Label").Base<Widget>()
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("alignment", &Label::alignment)
        .Field("bold", &Label::bold)
        .Field("wrap", &Label::wrap)
        .Field("shrinkToFit", &Label::shrinkToFit)
        .Field("shadow", &Label::shadow)
        .Field("supportMarkup", &Label::supportMarkup)
        .ReadOnly("processedText", &Label::processedText);
}

}  // namespace sl
