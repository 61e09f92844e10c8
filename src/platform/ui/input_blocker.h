#pragma once

#include "platform/ui/widget.h"

namespace sl {

// Takes every touch on its rectangle and does nothing with it, so that the widgets under a pop-up or a
// fading panel cannot be pressed.
class InputBlocker : public Widget {
    SL_COMPONENT(InputBlocker)
public:
    bool touchEnabled = true;
    bool AcceptsTouch() const override { return touchEnabled; }
};

}  // namespace sl
