#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class BlackMarketManager;

// One face-down card of a supply drop: a press turns it over and its drop pays; then it is gone.
class FlipCard : public Component {
    SL_COMPONENT(FlipCard)
public:
    int myIndex = 0;
    bool isRare = false;
    Ref<BlackMarketManager> blackMarketManager;
    Ref<GameObject> ButtonEffect;
    bool isFlipable = true;

    void OnEnable() override;
    void OnClick();

private:
    Sequence Flip();
};

}  // namespace sl
