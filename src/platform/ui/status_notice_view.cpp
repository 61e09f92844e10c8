/*
 * Draws each status notice as a rounded pill, stacked downwards from the top of the canvas. Each
 * is two fans, a danger-coloured one and a darker one inset over it, with the text on top when
 * fonts are available.
 */
#include "platform/ui/status_notice_view.h"

#include "platform/core/status_notice.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shape.h"
#include "platform/ui/style.h"
#include "platform/ui/text_layout.h"

namespace sl {

void FillStatusNotices(DrawList2D& list) {
    const std::vector<std::string> lines = StatusNotices::Lines();
    if (lines.empty()) return;
    Painter paint(list, RectTransform::CanvasLayout());
    TextStyle st;
    st.fontSize = 16;
    st.alignment = TextAlign::Center;
    st.wrap = false;
    st.pixelScale = Input::CanvasScale();
    float y = 8;
    for (const std::string& line : lines) {
        // Half of 420 is 210, so the pill is centred on x = 640.
        UiRect pill{640 - 210, y, 420, 30};
        paint.Fan(shape::RoundedRect(pill, 15, 6), ui::style::kDanger, pill);
        // Inset by 2 with the radius also 2 smaller, which leaves an even rim.
        UiRect inner{pill.x + 2, pill.y + 2, pill.width - 4, pill.height - 4};
        paint.Fan(shape::RoundedRect(inner, 13, 6), {0.12f, 0.03f, 0.04f, 0.96f}, inner);
        if (Fonts::Available()) {
            TextLayout l = LayoutText(line, inner, st);
            paint.Glyphs(l.glyphs, {0, 0}, ui::style::kText, false, Fonts::Atlas());
        }
        y += 36;
    }
}

}  // namespace sl
