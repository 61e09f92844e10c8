/*
 * Works out a widget's current layout and registers Widget and InputBlocker with reflection.
 */
#include "platform/ui/widget.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/input_blocker.h"

namespace sl {

RectTransform::Layout Widget::Layout() const {
    // Without an object there is no rectangle to resolve, so the layout that root objects start
    // from stands in.
    return gameObject() ? RectTransform::LayoutOf(*gameObject()) : RectTransform::CanvasLayout();
}

SL_REGISTER(Widget)
void Widget::Reflect(ClassInfo<Widget>& c) { c.Name("Widget"); }

SL_REGISTER(InputBlocker)
void InputBlocker::Reflect(ClassInfo<InputBlocker>& c) {
    c.Name("InputBlocker").Base<Widget>().Field("touchEnabled", &InputBlocker::touchEnabled);
}

}  // namespace sl
