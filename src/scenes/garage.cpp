// The garage: a lit workshop with every car of the roster on its turntable, the orbit camera and its
// moves, and the menus over it: the main menu, the car list and the shops, with one Back button that
// undoes one step at a time.
#include "career/time_reward_manager.h"
#include "core/car_roster.h"
#include "garage/car_manager.h"
#include "garage/garage_car_model.h"
#include "menus/garage_refs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "scenes/garage_camera.h"
#include "scenes/garage_room.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_story.h"
#include "scenes/persistent_objects.h"

namespace sl {
namespace {

void BuildCars(GarageRefs& g, GameObject* holder) {
    GameObject* managerObj = GameObject::Create("CarManager");
    g.carManager = managerObj->AddComponent<CarManager>();
    for (const RosterCar& carInfo : CarRoster::Game().Cars()) {
        GameObject* model = garage::BuildGarageCar(carInfo, holder);
        g.carModels.push_back(model);
        g.carManager->Cars.push_back(model);
        g.carManager->CarNames.push_back(carInfo.CarName);
    }
}

void BuildGarage() {
    EnsureAdObject();
    GarageRefs g;
    GarageMenus m;
    GarageRoom room = BuildGarageRoom();
    BuildCars(g, room.cars);
    g.mainCamera = garagecam::BuildGarageCamera(room.camTarget);
    g.revealClips = garagecam::RevealShots();

    g.canvas = ui::MakeNode(nullptr, "GarageCanvas", ui::Fill());
    g.garageAlpha = ui::MakeSprite(g.canvas, "GarageAlpha", ui::Fill(), ui::style::kDim)->gameObject();
    g.garageAlpha->SetActive(false);
    garagescreens::BuildTopBar(g, m);
    garagescreens::BuildMainMenu(g, m);
    garagescreens::BuildMenuScreens(g, m);
    garagescreens::BuildCustomization(g, m);
    garagescreens::BuildSharedPopUps(g);
    garagescreens::BuildModsPopUps(g);
    garagescreens::BuildButtonEffect(g);
    garagescreens::BuildCarPanels(g);
    garagescreens::BuildSeasonsScreen(g, m);
    garagescreens::BuildStoryChapters(g);
    garagescreens::BuildBlackMarketScreens(g, m);
    garagescreens::BuildSeriesScreens(g, m);
    garagescreens::BuildLobby(g, m);
    garagescreens::BuildQuickRacePopUp(g, m);
    garagescreens::BuildRewardedOffers(g);
    garagescreens::BuildWelcomeAndExit(g, m);
    garagescreens::BuildSaveBackup(g, m);
    garagescreens::Wire(g, m);
    m.timeReward->Blocker = RewardMenuBlocker();
}

SceneRegistrar reg("Garage", &BuildGarage);

}  // namespace
}  // namespace sl
