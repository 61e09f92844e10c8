#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class CarManager;

// A paint screen's apply button: stores the colour and finish of the swatch tapped last.
class ApplyPaint : public Component {
    SL_COMPONENT(ApplyPaint)
public:
    bool isRim = false;
    bool isMatte = false;
    Ref<CarManager> carManager;
    int colorIndex = 0;
    std::vector<Ref<GameObject>> MettalicPallets;  // the swatch tiles, in palette order
    std::vector<Ref<GameObject>> MattePallets;

    void OnClick();
    void RecalculataApplication();
};

}  // namespace sl
