/*
 * Hands this tile's drop number to the black market manager in the button's AfterState hook, so
 * tiles can share the class and differ in their field values.
 */
#include "career/show_supply_drop.h"

#include "career/black_market_manager.h"
#include "platform/core/reflection.h"

namespace sl {

void ShowSupplyDrop::AfterState() {
    if (blackMarketManager) blackMarketManager->SupplyToShow = myDropIndex;
}

SL_REGISTER(ShowSupplyDrop)
void ShowSupplyDrop::Reflect(ClassInfo<ShowSupplyDrop>& c) {
    c.Name("ShowSupplyDrop")
        .Base<MenuPanelButton>()
        .Field("blackMarketManager", &ShowSupplyDrop::blackMarketManager)
        .Field("myDropIndex", &ShowSupplyDrop::myDropIndex);
}

}  // namespace sl
