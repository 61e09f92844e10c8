#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

// The blueprint shop's one buy button: buys from the tile that last pointed it at itself.
class PurchaseBluePrint : public Component {
    SL_COMPONENT(PurchaseBluePrint)
public:
    Ref<GameObject> myParent;

    void OnClick();
};

}  // namespace sl
