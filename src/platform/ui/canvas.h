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
    int sortingOrder = 0;
};

}  // namespace sl
