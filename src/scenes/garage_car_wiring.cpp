// Hands the car screens the garage scene's pieces and wires the menus' buttons onto them.
#include "garage/car_manager.h"
#include "menus/back_button.h"
#include "menus/camera_panel_buttons.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "scenes/garage_car_panels.h"
#include "scenes/garage_screens.h"

namespace sl::garagescreens {

// Copies the scene's pieces into a CarPanelContext, lets BuildCarScreens make the screens from it,
// and copies the results back into g. The pointers are taken as they stand at the call, so
// whatever the screens need must already be set in g.
void BuildCarPanels(GarageRefs& g) {
    garage::CarPanelContext c;
    c.canvas = g.canvas;
    c.topBar = g.topBar;
    c.buttonEffect = g.buttonEffect;
    c.garageAlpha = g.garageAlpha;
    c.storyMain = g.storyMain;
    c.customizationMain = g.customizationMain;
    c.purchasePopUp = g.purchasePopUp;
    c.errorPopUp = g.errorPopUp;
    // The context carries the object, while ShowTuning below takes the BackButton component
    // itself.
    c.backButton = g.backButton ? g.backButton->gameObject() : nullptr;
    c.carManager = g.carManager;
    // The holder is found through the first model, which must have a parent; with no models it is
    // null.
    c.carsHolder = g.carModels.empty() ? nullptr : g.carModels[0]->transform()->parent()->gameObject();
    c.revealClips = g.revealClips;
    garage::CarPanels p = garage::BuildCarScreens(c);
    g.garageMain = p.garageMain;
    g.carSelectionMain = p.carSelectionMain;
    g.upgradesMain = p.upgradesMain;
    g.upgradesTiles = p.upgradesTiles;
    g.upgradePopUps = p.upgradePopUps;
    g.bluePrintMain = p.bluePrintMain;
    g.newCarEffect = p.newCarEffect;
    g.carReveal = p.carReveal;
    g.selectCar = p.selectCar;
    g.garageEntries = p.garageEntries;
    // The tile, pop-up and maxed lists run in parallel: index k is one upgrade line in each, and
    // the lengths are not checked against each other.
    for (size_t k = 0; k < p.upgradeTiles.size(); ++k) {
        auto* tuning = p.upgradeTiles[k]->AddComponent<ShowTuning>();
        tuning->TilesMain = p.upgradesTiles;
        tuning->myPopUp = p.upgradePopUps[k];
        tuning->Maxed = p.upgradeMaxed[k];
        tuning->backButton = g.backButton;
        tuning->ButtonEffect = g.buttonEffect;
        p.upgradeTiles[k]->GetComponent<Button>()->AddOnClick(p.upgradeTiles[k], "OnClick");
    }
    // Each OK button closes the pop-up at its own index.
    for (size_t k = 0; k < p.upgradeOkButtons.size(); ++k) {
        p.upgradeOkButtons[k]->AddComponent<PopupOkay>()->MainPopUp = p.upgradeOkPopUps[k];
        p.upgradeOkButtons[k]->GetComponent<Button>()->AddOnClick(p.upgradeOkButtons[k], "OnClick");
    }
}

}  // namespace sl::garagescreens
