/*
 * Passes a press of the buy button on to BuyNow of the BuyBluePrints on myParent; without that
 * object or component the press does nothing.
 */
#include "garage/purchase_blue_print.h"

#include "garage/buy_blue_prints.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

void PurchaseBluePrint::OnClick() {
    if (!myParent) return;
    if (auto* tile = myParent->GetComponent<BuyBluePrints>()) tile->BuyNow();
}

SL_REGISTER(PurchaseBluePrint)
void PurchaseBluePrint::Reflect(ClassInfo<PurchaseBluePrint>& c) {
    c.Name("PurchaseBluePrint")
        .Field("myParent", &PurchaseBluePrint::myParent)
        .Message("OnClick", &PurchaseBluePrint::OnClick);
}

}  // namespace sl
