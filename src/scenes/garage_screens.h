#pragma once

#include "garage/part_kind.h"
#include "platform/ui/layout.h"

#include <string>
#include <vector>

namespace sl {

class CarCustomizationData;
class GameObject;
class TimeRewardManager;
struct GarageRefs;

// The garage's own screens, beyond those the car panels share through GarageRefs.
struct GarageMenus {
    GameObject* welcomeScreen = nullptr;
    GameObject* welcomeButton = nullptr;
    GameObject* exitMenu = nullptr;
    GameObject* quickRacePopUp = nullptr;
    GameObject* settingsMenu = nullptr;
    GameObject* qualitySlot = nullptr;  // the settings' graphics and volume part
    GameObject* blackMarketMain = nullptr;
    GameObject* blackMarketSub = nullptr;
    GameObject* carSeriesMain = nullptr;
    GameObject* carSeriesCards = nullptr;
    GameObject* multiplayerMain = nullptr;
    GameObject* multiplayerSetup = nullptr;
    GameObject* seasonsMain = nullptr;
    GameObject* clickIcon = nullptr;
    GameObject* blueprintButton = nullptr;  // the black market's way into the blueprint shop
    // The main menu's buttons, in their order on screen.
    GameObject* storyButton = nullptr;
    GameObject* garageButton = nullptr;
    GameObject* seriesButton = nullptr;
    GameObject* multiplayerButton = nullptr;
    GameObject* blackMarketButton = nullptr;
    GameObject* seasonsButton = nullptr;
    GameObject* settingsButton = nullptr;
    GameObject* quickRaceButton = nullptr;
    // The story menu's way into the car list.
    GameObject* storyGarageButton = nullptr;
    // Customization.
    GameObject* colorsTypeMain = nullptr;
    GameObject* colorButtons = nullptr;
    GameObject* rimColorPalette = nullptr;
    GameObject* bodyColorPalette = nullptr;
    GameObject* noColor = nullptr;
    GameObject* customizationSub = nullptr;
    GameObject* rimModsMenu = nullptr;
    GameObject* paintButton = nullptr;
    GameObject* modsButton = nullptr;
    GameObject* upgradesButton = nullptr;
    std::vector<GameObject*> carSpecs, hoodMenus, headlightMenus, scoopMenus, spoilerMenus, rSpoilerMenus, bodyKitMenus,
        carModsMenus;
    TimeRewardManager* timeReward = nullptr;
};

namespace garagescreens {

// The top bar: Back, the wallet and the timed reward's status.
void BuildTopBar(GarageRefs& g, GarageMenus& m);
// The main menu and the screens it opens that other parts of the game fill.
void BuildMainMenu(GarageRefs& g, GarageMenus& m);
void BuildMenuScreens(GarageRefs& g, GarageMenus& m);
// The car's customization screen and its paint and mods screens.
void BuildCustomization(GarageRefs& g, GarageMenus& m);
// The body (or rim) paint screen under `parent`, hidden: metallic and matte palettes, tabs, apply.
GameObject* BuildPaintPalette(GarageRefs& g, GameObject* parent, bool rim);
// The mod shop's menus: the rim menu shared by every car (showing the displayed car's designs) and
// one car's menu of one other kind; hidden. The pop-ups after a purchase or a shortage come last.
GameObject* BuildRimShop(GarageRefs& g, const ui::Place& place);
GameObject* BuildPartShop(GarageRefs& g, const std::string& name, PartKind kind, const std::string& title,
                          CarCustomizationData& car, const ui::Place& place);
void BuildModsPopUps(GarageRefs& g);
// A quick drag race on any strip against any rival.
void BuildQuickRacePopUp(GarageRefs& g, GarageMenus& m);
// The welcome screen, the exit confirmation, the shops' pop-ups and the press effect.
void BuildWelcomeAndExit(GarageRefs& g, GarageMenus& m);
void BuildSharedPopUps(GarageRefs& g);
void BuildButtonEffect(GarageRefs& g);
// The car list, the car selection, the story tile and select button, the upgrades, the blueprint
// shop, the new-car panel and the reveal; after the shops' pop-ups and the press effect.
void BuildCarPanels(GarageRefs& g);
// The season screen inside its panel; after the shops' pop-ups.
void BuildSeasonsScreen(GarageRefs& g, GarageMenus& m);
// The black market's supply drops (their tiles on the market's screen and the drop screen).
void BuildBlackMarketScreens(GarageRefs& g, GarageMenus& m);
// The car series' cards, mission lists, lease offer and prestige pop-up.
void BuildSeriesScreens(GarageRefs& g, GarageMenus& m);
// The online lobby: its indicator on the multiplayer menu and its screens on the lobby object.
void BuildLobby(GarageRefs& g, GarageMenus& m);
// The rewarded-ad offers, their notices and button, and the test drive offer of the car list.
void BuildRewardedOffers(GarageRefs& g);
// The settings' SAVE BACKUP row (export, import with its confirmation) and its pop-ups; after the
// settings screen, over every other screen.
void BuildSaveBackup(GarageRefs& g, GarageMenus& m);
// Every button's references and the Back button's panels, once all screens exist.
void Wire(GarageRefs& g, GarageMenus& m);

}  // namespace garagescreens
}  // namespace sl
