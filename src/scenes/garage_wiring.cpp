// The garage's references, set once every screen exists: the Back button's panels, each panel
// button's panels and the menu manager's.
#include "garage/car_manager.h"
#include "garage/select_car.h"
#include "menus/back_button.h"
#include "menus/camera_panel_buttons.h"
#include "menus/garage_refs.h"
#include "menus/menu_manager.h"
#include "menus/menu_panel_buttons.h"
#include "menus/popup_buttons.h"
#include "menus/quality_settings.h"
#include "menus/show_selected_car.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "scenes/garage_screens.h"

namespace sl::garagescreens {
namespace {

using Panels = std::vector<Ref<GameObject>>;

// Keeps the order and length of the list, so entry i of a per-car list is still the same car in
// the component that receives it. An empty list gives an empty result.
Panels RefsOf(const std::vector<GameObject*>& objects) { return {objects.begin(), objects.end()}; }

// Adds a panel button of the family to a button object and binds its click.
template <class T>
T* Bind(GameObject* button, GarageRefs& g) {
    // T has to offer backButton and ButtonEffect, or the template does not compile. The button
    // object must already carry a Button, since the GetComponent result below is used without a
    // check.
    auto* b = button->AddComponent<T>();
    b->backButton = g.backButton;
    b->ButtonEffect = g.buttonEffect;
    // The click goes by name to the object that now holds the new component, so a renamed OnClick
    // in a button class has to be changed here too; the compiler does not check the string.
    button->GetComponent<Button>()->AddOnClick(button, "OnClick");
    return b;
}

// Bind plus the pair of panels the button leads from and to. It returns the component so that a
// caller can set one more field in the same statement. The calls below all leave camFov at true.
template <class T>
T* Menu(GameObject* button, GarageRefs& g, GameObject* from, GameObject* to, bool camFov = true) {
    T* b = Bind<T>(button, g);
    b->MyMenu = from;
    b->NextMenu = to;
    b->isCamFov = camFov;
    return b;
}

// Copies the references as they stand at this moment: a panel put into g or m afterwards does not
// reach the button. g.backButton is dereferenced at once, so it must be set before Wire runs.
void WireBackButton(GarageRefs& g, GarageMenus& m) {
    BackButton& b = *g.backButton;
    b.carManager = g.carManager;
    b.SelectButton = g.selectCar;
    b.MainMenu = g.mainMenu;
    b.StoryMain = g.storyMain;
    b.GarageMain = g.garageMain;
    b.UpgradesMain = g.upgradesMain;
    b.UpgradesTiles = g.upgradesTiles;
    b.UpgradePopUps = RefsOf(g.upgradePopUps);
    b.CustomizationMain = g.customizationMain;
    b.ColorsTypeMain = m.colorsTypeMain;
    b.ColorButons = m.colorButtons;
    b.RimColorPalette = m.rimColorPalette;
    b.BodyColorPalette = m.bodyColorPalette;
    b.CustomizationSub = m.customizationSub;
    b.RimModsMenu = m.rimModsMenu;
    // This list and the six part lists below share one index, the car's: WireCustomization reads
    // entry i of a part list for the panel carSpecs[i].
    b.CarSpecs = RefsOf(m.carSpecs);
    b.CarHoodsMenus = RefsOf(m.hoodMenus);
    b.CarHeadlightMenus = RefsOf(m.headlightMenus);
    b.CarScoopMenus = RefsOf(m.scoopMenus);
    b.CarSpoilerMenus = RefsOf(m.spoilerMenus);
    b.CarRSpoilerMenus = RefsOf(m.rSpoilerMenus);
    b.CarBodyKitsMenus = RefsOf(m.bodyKitMenus);
    b.BlackMarketMain = m.blackMarketMain;
    b.BlackMarketSub = m.blackMarketSub;
    b.CarSelectionMain = g.carSelectionMain;
    b.ClickIcon = m.clickIcon;
    b.SettingsMenu = m.settingsMenu;
    b.BluePrintMain = g.bluePrintMain;
    b.ExitMenu = m.exitMenu;
    b.CarSeriesMain = m.carSeriesMain;
    b.CarSeriesCards = m.carSeriesCards;
    b.MultiplayerMain = m.multiplayerMain;
    b.MultiplayerSetup = m.multiplayerSetup;
    b.SeasonsMain = m.seasonsMain;
    b.NoColor = m.noColor;
}

void WireMainMenu(GarageRefs& g, GarageMenus& m) {
    // The types do not agree on the name of this field: some call it CarSelection, others
    // carSelect. Both receive the same g.selectCar.
    Menu<ShowStoryMenu>(m.storyButton, g, g.mainMenu, g.storyMain)->CarSelection = g.selectCar;
    Menu<ShowGarage>(m.garageButton, g, g.mainMenu, g.garageMain)->carSelect = g.selectCar;
    Menu<ShowCarSeries>(m.seriesButton, g, g.mainMenu, m.carSeriesMain)->carSelect = g.selectCar;
    Menu<ShowMultiplayer>(m.multiplayerButton, g, g.mainMenu, m.multiplayerMain)->MultiplayerSetup = m.multiplayerSetup;
    Menu<ShowBlackMarketMain>(m.blackMarketButton, g, g.mainMenu, m.blackMarketMain);
    Menu<ShowSeason>(m.seasonsButton, g, g.mainMenu, m.seasonsMain)->CarSelection = g.selectCar;
    Menu<ShowSettings>(m.settingsButton, g, g.mainMenu, m.settingsMenu);
    // The quick races open over the menu, with their own close button: no menu state of their own.
    auto* quick = m.quickRaceButton->AddComponent<DemoButton>();
    // Bind is not used here, because this button gets no back button, no effect and no panel to
    // leave; it only knows the popup it opens.
    quick->NextMenu = m.quickRacePopUp;
    m.quickRaceButton->GetComponent<Button>()->AddOnClick(m.quickRaceButton, "OnClick");
    g.mainMenu->AddComponent<ShowSelectedCar>()->carManager = g.carManager;

    // A second way into the garage, with the same component as the main menu's button. What
    // differs is the panel it leaves, storyMain, and the FromStory flag.
    auto* fromStory = Menu<ShowGarage>(m.storyGarageButton, g, g.storyMain, g.garageMain);
    fromStory->FromStory = true;
    fromStory->carSelect = g.selectCar;
    // The blueprints are entered from the black market panel, so that panel is the one left, not
    // the main menu.
    Menu<ShowBluePrint>(m.blueprintButton, g, m.blackMarketMain, g.bluePrintMain);
}

// Takes a path below the parent, such as "Card/RimButton", and gives null if nothing is there.
// Just the part buttons further down are tested for null; the other callers hand the result
// straight on, so those objects have to exist under exactly these names.
GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void WireCustomization(GarageRefs& g, GarageMenus& m) {
    // These buttons go through Bind and not Menu, since their panels sit in fields named for each
    // type and not in MyMenu and NextMenu.
    auto* paint = Bind<ShowColors>(m.paintButton, g);
    paint->CustomizationMain = g.customizationMain;
    paint->ColorsMain = m.colorsTypeMain;
    paint->NoColors = m.noColor;
    paint->carManager = g.carManager;
    auto* mods = Bind<ShowCustomization>(m.modsButton, g);
    mods->CustomizationMain = g.customizationMain;
    mods->CustomizationSub = m.customizationSub;
    mods->Cars = RefsOf(m.carSpecs);
    mods->CarModsMenu = RefsOf(m.carModsMenus);
    mods->carManager = g.carManager;
    auto* upgrades = Bind<ShowUpgrades>(m.upgradesButton, g);
    upgrades->CustomizationMain = g.customizationMain;
    upgrades->UpgradesMain = g.upgradesMain;

    GameObject* colorCard = Child(m.colorButtons, "Card");
    // Two passes: false binds BodyPaintButton to the body palette, true binds RimPaintButton to
    // the rim palette. The flag also goes into isRim, so name, palette and flag cannot drift
    // apart.
    for (bool rim : {false, true}) {
        auto* b = Bind<ShowColorPalette>(Child(colorCard, rim ? "RimPaintButton" : "BodyPaintButton"), g);
        b->ColorButtons = m.colorButtons;
        b->ColorPalette = rim ? m.rimColorPalette : m.bodyColorPalette;
        b->isRim = rim;
    }
    // The rim button sits in the panel all cars share, so it is bound once, outside the loop over
    // the cars.
    auto* rims = Bind<ShowRimMods>(Child(m.customizationSub, "Card/RimButton"), g);
    rims->ModsMenu = m.customizationSub;
    rims->RimModsMain = m.rimModsMenu;
    for (size_t i = 0; i < m.carSpecs.size(); ++i) {
        GameObject* partsPanel = m.carSpecs[i];
        // Binds one part button of one car. The type T is the button's component, and the member
        // pointer says which of its fields takes the shop panel, as each type names that field
        // differently.
        auto kind = [&]<class T>(const char* button, Ref<GameObject> T::*shop, const std::vector<GameObject*>& menus) {
            // A car without the part has no such button and is skipped before menus[i] is read. If
            // the panel of car 2 has no ScoopButton, entry 2 of the scoop list is not touched
            // here; where the button exists, the list must reach that index.
            if (GameObject* obj = Child(partsPanel, button)) {
                T* b = Bind<T>(obj, g);
                b->ModsMenu = partsPanel;
                b->*shop = menus[i];
            }
        };
        kind.operator()<ShowHoodMods>("HoodButton", &ShowHoodMods::HoodModsMain, m.hoodMenus);
        kind.operator()<ShowHeadlightMods>("HeadlightButton", &ShowHeadlightMods::HeadlightModsMain, m.headlightMenus);
        kind.operator()<ShowScoopMods>("ScoopButton", &ShowScoopMods::ScoopModsMain, m.scoopMenus);
        kind.operator()<ShowSpoilerMods>("SpoilerButton", &ShowSpoilerMods::SpoilerModsMain, m.spoilerMenus);
        kind.operator()<ShowRSpoilerMods>("RSpoilerButton", &ShowRSpoilerMods::RSpoilerModsMain, m.rSpoilerMenus);
        kind.operator()<ShowBodyKitMods>("BodyKitButton", &ShowBodyKitMods::BodyKitModsMain, m.bodyKitMenus);
    }
}

// The manager lives on an object of its own, made here, and not on a panel, so hiding a panel does
// not switch it off.
void WireMenuManager(GarageRefs& g, GarageMenus& m) {
    GameObject* holder = GameObject::Create("MenuManager");
    auto* mm = holder->AddComponent<MenuManager>();
    mm->backButton = g.backButton;
    mm->MainMenu = g.mainMenu;
    mm->GarageMenu = g.garageMain;
    mm->WelcomeScreen = m.welcomeScreen;
    mm->ContinueButton = m.welcomeButton;
    mm->ButtonEffect = g.buttonEffect;
    mm->carSelect = g.selectCar;
    mm->SeriesMenu = m.carSeriesMain;
    mm->MultiplayerMenu = m.multiplayerMain;
    mm->MultiSetup = m.multiplayerSetup;
    mm->SeasonMenu = m.seasonsMain;
    // The click is sent to the holder, where MenuManager sits. "ShowGarage" is here the name of a
    // method to call, not the button component of the same name.
    m.welcomeButton->GetComponent<Button>()->AddOnClick(holder, "ShowGarage");
}

}  // namespace

// Run this once per set of screens, with both structs filled: each run adds components and click
// handlers again, so a second one would make a single click act twice.
void Wire(GarageRefs& g, GarageMenus& m) {
    WireBackButton(g, m);
    WireMainMenu(g, m);
    WireCustomization(g, m);
    WireMenuManager(g, m);
    BuildQualitySettings(m.qualitySlot, g.buttonEffect);
}

}  // namespace sl::garagescreens
