#pragma once

#include <string>
#include <vector>

namespace sl {

class CarLocked;
class CarManager;
class GameObject;
class SelectCar;

// The garage's car screens: the car list and the car selection list, the story menu's car tile and
// the select button, the new-car panel and the reveal, the blueprint shop and the upgrade screen.
namespace garage {

// What the car screens need from the rest of the garage scene.
struct CarPanelContext {
    GameObject* canvas = nullptr;
    GameObject* topBar = nullptr;
    GameObject* buttonEffect = nullptr;
    GameObject* garageAlpha = nullptr;
    GameObject* storyMain = nullptr;
    GameObject* customizationMain = nullptr;
    GameObject* purchasePopUp = nullptr;  // the shops' pop-ups, each with an OK button "OkButton"
    GameObject* errorPopUp = nullptr;
    GameObject* backButton = nullptr;  // the object carrying the BackButton
    CarManager* carManager = nullptr;
    GameObject* carsHolder = nullptr;  // the parent of the car models
    std::vector<std::string> revealClips;
};

// What they make, for the menus to wire.
struct CarPanels {
    GameObject* garageMain = nullptr;
    GameObject* carSelectionMain = nullptr;
    GameObject* upgradesMain = nullptr;
    GameObject* upgradesTiles = nullptr;
    std::vector<GameObject*> upgradePopUps;     // by line: engine, turbo, gearbox, wheel, ECU, nitro
    std::vector<GameObject*> upgradeTiles;      // the tiles that open them, same order
    std::vector<GameObject*> upgradeMaxed;      // each tile's maxed cover
    std::vector<GameObject*> upgradeOkButtons;  // the OK buttons of the upgrade screen's pop-ups
    std::vector<GameObject*> upgradeOkPopUps;   // and the pop-ups they close
    GameObject* bluePrintMain = nullptr;
    GameObject* newCarEffect = nullptr;
    GameObject* carReveal = nullptr;
    SelectCar* selectCar = nullptr;
    std::vector<GameObject*> garageEntries;  // the car list's entries, by car index
    std::vector<CarLocked*> garageCars;
};

CarPanels BuildCarScreens(const CarPanelContext& c);

// The parts, in the order BuildCarScreens makes them.
void BuildCarList(const CarPanelContext& c, CarPanels& out);
void BuildCarSelection(const CarPanelContext& c, CarPanels& out);
void BuildStoryCarTile(const CarPanelContext& c, CarPanels& out);
void BuildSelectRide(const CarPanelContext& c, const CarPanels& panels);
void BuildBluePrintShop(const CarPanelContext& c, CarPanels& out);
void BuildUpgrades(const CarPanelContext& c, CarPanels& out);
void BuildNewCarPanel(const CarPanelContext& c, CarPanels& out);
void BuildReveal(const CarPanelContext& c, CarPanels& out);

}  // namespace garage
}  // namespace sl
