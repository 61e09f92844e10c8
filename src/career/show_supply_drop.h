#pragma once

#include "menus/menu_panel_buttons.h"

namespace sl {

class BlackMarketManager;

// A black market tile that opens one of the two supply drops.
class ShowSupplyDrop : public MenuPanelButton {
    SL_COMPONENT(ShowSupplyDrop)
public:
    Ref<BlackMarketManager> blackMarketManager;
    int myDropIndex = 0;

protected:
    myState State() const override { return myState::atBlackMarketSub; }
    void AfterState() override;
};

}  // namespace sl
