#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class CarManager;
class SelectCar;

// Which garage panel is open. Every control that opens a panel writes its state here; Back undoes
// one step from it.
enum class myState : int {
    atMain,
    atStory,
    atGarage,
    atGarageFromStory,
    atCustomizationMain,
    atColorType,
    atRimPaint,
    atBodyPaint,
    atSettings,
    atCustomizationSub,
    atRimMods,
    atHoodMods,
    atHeadlightMods,
    atScoopMods,
    atSpoilerMods,
    atRSpoilerMods,
    atBodyKitMods,
    atUpgrades,
    atUpgradesSub,
    atBlackMarketMain,
    atBlackMarketSub,
    atFlip,
    atCarSelection,
    atBluePrints,
    atCarSeries,
    atCarSeriesSub,
    atMultiplayerMain,
    atCreateCustom,
    atServerCreated,
    atPlayerJoined,
    atFindLobbies,
    atLobbyJoined,
    atSeasons,
    atNoColor,
    atSeasonsFromStory,
    atSeasonsFromSeries,
    atSeasonsFromMulti,
};
inline constexpr int kMenuStates = 37;

// The garage's one Back button: it closes the open panel, moves the camera back, reopens the parent
// panel and writes the parent state. From the main menu it offers the exit confirmation.
class BackButton : public Component {
    SL_COMPONENT(BackButton)
public:
    using Panel = Ref<GameObject>;
    using PanelList = std::vector<Ref<GameObject>>;

    myState state = myState::atMain;
    bool Clickable = true;
    bool FromStory = false;
    Ref<CarManager> carManager;
    Ref<SelectCar> SelectButton;
    Panel MainMenu, StoryMain, GarageMain, UpgradesMain, UpgradesTiles;
    PanelList UpgradePopUps;
    Panel CustomizationMain, ColorsTypeMain, ColorButons, RimColorPalette, BodyColorPalette, CustomizationSub,
        RimModsMenu;
    PanelList CarSpecs, CarHoodsMenus, CarHeadlightMenus, CarScoopMenus, CarSpoilerMenus, CarRSpoilerMenus,
        CarBodyKitsMenus;
    Panel BlackMarketMain, BlackMarketSub, CarSelectionMain, ClickIcon, SettingsMenu, BluePrintMain, ExitMenu,
        CarSeriesMain, CarSeriesCards;
    PanelList CarSeriesSubs;
    Panel MultiplayerMain, MultiplayerSetup, SeasonsMain, NoColor;

    void OnClick();
};

}  // namespace sl
