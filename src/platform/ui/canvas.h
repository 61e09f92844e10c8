#pragma once

#include "platform/core/component.h"

namespace sl {

// A layer of the 2D overlay. Everything on this object and below it is drawn, and asked for touches
// and focus, in the order of its `sortingOrder`: a higher order is over a lower one whatever the
// order the objects were made in; within one order, widgets keep their hierarchy order. Widgets
// outside every canvas are at order 0, and a canvas inside another one starts its own layer.
class Canvas : public Component {
    SL_COMPONENT(Canvas)
public:
    bool IsUiPart() const override { return true; }
    int sortingOrder = 0;
};

namespace ui::layers {
inline constexpr int kScene = 0;      // a scene's own screens
inline constexpr int kOverlay = 100;  // screens that outlive scenes and sit over them (the timed reward)
inline constexpr int kSystem = 1000;  // what covers everything (an ad on screen)
}  // namespace ui::layers

}  // namespace sl
