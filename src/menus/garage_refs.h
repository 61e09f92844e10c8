#pragma once

#include <string>
#include <vector>

namespace sl {

class BackButton;
class CarManager;
class CreditManager;
class GameObject;
class SelectCar;

// What the garage scene's builders hand each other: the objects the menus, the car list and the
// shops find one another by. Valid while the scene is being built.
struct GarageRefs {
    // Made before the car panels.
    GameObject* canvas = nullptr;
    GameObject* topBar = nullptr;
    GameObject* mainCamera = nullptr;
    GameObject* buttonEffect = nullptr;
    GameObject* garageAlpha = nullptr;
    GameObject* mainMenu = nullptr;
    GameObject* storyMain = nullptr;
    GameObject* customizationMain = nullptr;
    GameObject* purchasePopUp = nullptr;
    GameObject* errorPopUp = nullptr;
    BackButton* backButton = nullptr;
    CarManager* carManager = nullptr;
    CreditManager* creditManager = nullptr;
    std::vector<GameObject*> carModels;    // by car index
    std::vector<std::string> revealClips;  // the new-car reveal's shots, in order

    // Made by the car panels.
    GameObject* garageMain = nullptr;
    GameObject* carSelectionMain = nullptr;
    GameObject* upgradesMain = nullptr;
    GameObject* upgradesTiles = nullptr;
    std::vector<GameObject*> upgradePopUps;
    GameObject* bluePrintMain = nullptr;
    GameObject* newCarEffect = nullptr;
    GameObject* carReveal = nullptr;
    SelectCar* selectCar = nullptr;
    std::vector<GameObject*> garageEntries;  // the car list's entries, by car index
};

}  // namespace sl
