/*
 * Presses the menu, camera-panel, popup and close buttons and checks what each leaves behind: the
 * Back button's state, the open and closed panels, the story tile and the camera's clips and
 * messages. Buttons are built on the fixture's scene with their panel fields filled by hand, then
 * clicked, and frames are run so that delayed work can finish. With a press effect the action
 * comes about 0.1 s after the click; without one, a few frames are enough. State and panels are
 * checked together because Back relies on the state to know which panel to leave.
 */
#include "fx/anim_speed.h"
#include "menus/camera_panel_buttons.h"
#include "menus/close_button.h"
#include "menus/menu_panel_buttons.h"
#include "menus/popup_buttons.h"
#include "platform/app/application.h"
#include "platform/core/reflection.h"

#include "menu_fixture.h"

namespace sl {
namespace {

class PanelButtonTest : public test::MenuTest {
protected:
    // A press effect whose clip lasts 0.6 s: the buttons act 0.1 s after the press.
    GameObject* Effect() {
        // Starts hidden, so a test can tell that the click showed it.
        GameObject* e = GameObject::Create("ButtonEffect");
        e->SetActive(false);
        auto* anim = e->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(AnimationClip("ButtonEffect", 0.6f));
        return e;
    }
    // Works for a button type that has both backButton and ButtonEffect; fields of one type alone
    // are left to the test. A null effect means there is no press animation to wait for.
    template <class T>
    T* Button(GameObject* effect) {
        auto* b = GameObject::Create("Button")->AddComponent<T>();
        b->backButton = back;
        b->ButtonEffect = effect;
        return b;
    }
};

TEST_F(PanelButtonTest, GarageButtonActsAfterThePressEffectAndRemembersTheStoryOrigin) {
    SetAllPanels(false);
    Panel("StoryMain")->SetActive(true);
    GameObject* effect = Effect();
    auto* b = Button<ShowGarage>(effect);
    b->MyMenu = Panel("StoryMain");
    b->NextMenu = Panel("GarageMain");
    b->FromStory = true;
    b->carSelect = tile;
    tile->isClickable = true;
    b->OnClick();
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_FALSE(Panel("GarageMain")->ActiveSelf()) << "opened before the press effect";
    // Eight frames, about 0.133 s, which is just past the 0.1 s wait.
    Run(0.12f);
    // Without FromStory the same button writes atGarage, as the next test shows. The separate
    // state lets Back return to the story menu.
    EXPECT_EQ(back->state, myState::atGarageFromStory);
    EXPECT_TRUE(back->FromStory);
    EXPECT_FALSE(tile->isClickable);
    EXPECT_FALSE(Panel("StoryMain")->ActiveSelf());
    EXPECT_TRUE(Panel("GarageMain")->ActiveSelf());
    // isCamFov was not set on this button, so the camera's field-of-view clip must stay still.
    EXPECT_FALSE(ClipPlayingForward("CamFOV_Garage"));
    // And Back from the car list goes back to the story menu.
    back->OnClick();
    EXPECT_EQ(back->state, myState::atStory);
    EXPECT_TRUE(Panel("StoryMain")->ActiveSelf());
}

// Each menu button writes its own state and makes the story tile clickable or not, as its menu needs.
TEST_F(PanelButtonTest, MenuButtonsWriteTheirStates) {
    struct Case {
        MenuPanelButton* button;
        myState state;
        // Empty means the button must leave the tile as it found it.
        std::optional<bool> tileAfter;
    };
    // These four are built ahead of the table because they need the tile, held in CarSelection on
    // two of them and in carSelect on the others.
    auto* story = Button<ShowStoryMenu>(nullptr);
    story->CarSelection = tile;
    auto* season = Button<ShowSeason>(nullptr);
    season->CarSelection = tile;
    auto* series = Button<ShowCarSeries>(nullptr);
    series->carSelect = tile;
    auto* garage = Button<ShowGarage>(nullptr);
    garage->carSelect = tile;
    const Case cases[] = {
        {story, myState::atStory, true},
        {garage, myState::atGarage, false},
        {season, myState::atSeasons, false},
        {Button<ShowSettings>(nullptr), myState::atSettings, {}},
        {Button<ShowMultiplayer>(nullptr), myState::atMultiplayerMain, {}},
        {series, myState::atCarSeries, false},
        {Button<ShowBlackMarketMain>(nullptr), myState::atBlackMarketMain, {}},
        {Button<ShowBluePrint>(nullptr), myState::atBluePrints, {}},
    };
    for (const Case& c : cases) {
        SetAllPanels(false);
        Panel("MainMenu")->SetActive(true);
        c.button->MyMenu = Panel("MainMenu");
        // The same target serves each button, since a button opens whatever NextMenu holds; what
        // differs between rows is the state and the tile.
        c.button->NextMenu = Panel("SettingsMenu");
        c.button->isCamFov = true;
        // Starts the tile at the opposite of the expected value, so a button that forgets it
        // fails. An expected true starts from false and an expected false from true; an empty
        // value starts from true and must stay true.
        bool before = !c.tileAfter.value_or(false);
        tile->isClickable = before;
        // The clip lasts 1 s and a pass only 0.05 s, so without the stop the previous button's
        // clip would still be running and satisfy the check below.
        cameraAnim->Stop();
        c.button->OnClick();
        Run(0.05f);
        EXPECT_EQ(back->state, c.state) << c.button->Type().Name();
        EXPECT_EQ(tile->isClickable, c.tileAfter.value_or(before)) << c.button->Type().Name();
        EXPECT_FALSE(Panel("MainMenu")->ActiveSelf());
        EXPECT_TRUE(Panel("SettingsMenu")->ActiveSelf());
        EXPECT_TRUE(ClipPlayingForward("CamFOV_Garage"));
    }
}

TEST_F(PanelButtonTest, PaintButtonOfTheCarWithoutAPaintShopShowsTheNoticeAndLeavesTheCamera) {
    for (int car : {1, ShowColors::kUnpaintableCar}) {
        SetAllPanels(false);
        Panel("CustomizationMain")->SetActive(true);
        // Both cars share one recorder and one camera. Left uncleared, the DisableCam from car 1
        // would still be there when the unpaintable car is checked.
        CameraMessages().clear();
        cameraAnim->Stop();
        cars->CarIndex = car;
        auto* paint = Button<ShowColors>(nullptr);
        paint->CustomizationMain = Panel("CustomizationMain");
        paint->ColorsMain = Panel("ColorsTypeMain");
        paint->NoColors = Panel("NoColor");
        paint->carManager = cars;
        paint->OnClick();
        Run(0.05f);
        bool none = car == ShowColors::kUnpaintableCar;
        EXPECT_EQ(back->state, none ? myState::atNoColor : myState::atColorType);
        // Just one of the two panels opens, while the customization menu closes in both cases.
        EXPECT_EQ(Panel("NoColor")->ActiveSelf(), none);
        EXPECT_EQ(Panel("ColorsTypeMain")->ActiveSelf(), !none);
        EXPECT_FALSE(Panel("CustomizationMain")->ActiveSelf());
        // The refused car sends no DisableCam, so the camera's orbit is not switched off behind
        // the notice.
        EXPECT_EQ(CameraMessages(), none ? std::vector<std::string>{} : std::vector<std::string>{"DisableCam"});
        EXPECT_EQ(ClipPlayingForward("CamToPaint"), !none);
    }
}

TEST_F(PanelButtonTest, ModsButtonShowsOnlyTheDisplayedCarsPartMenus) {
    SetAllPanels(true);
    auto* mods = Button<ShowCustomization>(nullptr);
    mods->CustomizationMain = Panel("CustomizationMain");
    mods->CustomizationSub = Panel("CustomizationSub");
    // Both lists are indexed by car. CarIndex is 1, so entry 0 must be hidden and entry 1 shown.
    mods->Cars = {Panel("CarSpecs[0]"), Panel("CarSpecs[1]")};
    mods->CarModsMenu = {Panel("CarHoodsMenus[0]"), Panel("CarHoodsMenus[1]")};
    mods->carManager = cars;
    // SetAllPanels opened everything, so this one is closed first to prove that the click opens
    // it.
    Panel("CarHoodsMenus[1]")->SetActive(false);
    mods->OnClick();
    Run(0.05f);
    EXPECT_EQ(back->state, myState::atCustomizationSub);
    EXPECT_FALSE(Panel("CarSpecs[0]")->ActiveSelf());
    EXPECT_TRUE(Panel("CarSpecs[1]")->ActiveSelf());
    EXPECT_TRUE(Panel("CarHoodsMenus[1]")->ActiveSelf());
    EXPECT_FALSE(Panel("CustomizationMain")->ActiveSelf());
    EXPECT_TRUE(ClipPlayingForward("CamToMods"));
    // A mods button of one kind hides the car's mods menu and opens the kind's menu.
    auto* hood = Button<ShowHoodMods>(nullptr);
    hood->ModsMenu = Panel("CarSpecs[1]");
    // The rim menu's object stands in for the hood menu: the button opens whichever panel this
    // field holds.
    hood->HoodModsMain = Panel("RimModsMenu");
    Panel("RimModsMenu")->SetActive(false);
    hood->OnClick();
    Run(0.05f);
    EXPECT_EQ(back->state, myState::atHoodMods);
    EXPECT_FALSE(Panel("CarSpecs[1]")->ActiveSelf());
    EXPECT_TRUE(Panel("RimModsMenu")->ActiveSelf());
    EXPECT_TRUE(ClipPlayingForward("CamToHoodMods"));
    // Two clicks leave a single DisableCam, so only one of the two buttons sends it.
    EXPECT_EQ(CameraMessages(), std::vector<std::string>{"DisableCam"});
}

TEST_F(PanelButtonTest, TuningTileOfAMaxedLineDoesNothingAfterThePressEffect) {
    GameObject* effect = Effect();
    for (bool maxed : {true, false}) {
        // Reset on each pass, so the state seen after the click belongs to this pass.
        back->state = myState::atUpgrades;
        GameObject* tiles = GameObject::Create("Tiles");
        GameObject* popUp = GameObject::Create("PopUp");
        popUp->SetActive(false);
        auto* tile = GameObject::Create("Tile")->AddComponent<ShowTuning>();
        tile->TilesMain = tiles;
        tile->myPopUp = popUp;
        tile->Maxed = GameObject::Create("Maxed");
        tile->Maxed->SetActive(maxed);
        tile->backButton = back;
        tile->ButtonEffect = effect;
        // The effect is shared by both passes and may still be showing from the first, so it is
        // hidden again for the check after the click to mean something.
        effect->SetActive(false);
        tile->OnClick();
        EXPECT_TRUE(effect->ActiveSelf());
        Run(0.12f);
        // For a maxed line the state must stay atUpgrades along with the tiles; a move to
        // atUpgradesSub would make Back close a popup that never opened.
        EXPECT_EQ(back->state, maxed ? myState::atUpgrades : myState::atUpgradesSub);
        EXPECT_EQ(popUp->ActiveSelf(), !maxed);
        EXPECT_EQ(tiles->ActiveSelf(), maxed);
    }
}

TEST_F(PanelButtonTest, CloseButtonsAndPopUpButtons) {
    SetAllPanels(true);
    auto* close = GameObject::Create("Close")->AddComponent<CloseButton>();
    close->myMain = Panel("ExitMenu");
    close->isConnect = true;
    close->PreviousMenu = Panel("MainMenu");
    close->SetupMultiplayer = Panel("MultiplayerSetup");
    // Closed by hand because SetAllPanels opened it; the click has to bring it back.
    Panel("MainMenu")->SetActive(false);
    close->OnClick();
    EXPECT_FALSE(Panel("ExitMenu")->ActiveSelf());
    EXPECT_TRUE(Panel("MainMenu")->ActiveSelf());
    EXPECT_FALSE(Panel("MultiplayerSetup")->ActiveSelf());
    EXPECT_FALSE(Application::QuitRequested());

    auto* quit = GameObject::Create("Quit")->AddComponent<CloseButton>();
    quit->isQuit = true;
    quit->myMain = Panel("StoryMain");
    quit->OnClick();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_TRUE(Panel("StoryMain")->ActiveSelf()) << "quitting closes nothing";
    // The quit request is kept by Application and not by the fixture, so it would carry over into
    // later tests.
    Application::ClearQuit();

    auto* ok = GameObject::Create("Ok")->AddComponent<PopupOkay>();
    ok->MainPopUp = Panel("UpgradePopUps[0]");
    ok->BackMenu = Panel("UpgradesTiles");
    Panel("UpgradesTiles")->SetActive(false);
    ok->OnClick();
    EXPECT_TRUE(Panel("UpgradesTiles")->ActiveSelf());
    EXPECT_FALSE(Panel("UpgradePopUps[0]")->ActiveSelf());

    auto* msg = GameObject::Create("Msg")->AddComponent<msgToParent>();
    msg->Parent = Panel("MultiplayerSetup");
    // A plain string that must match a name bound in MessageProbe::Reflect, or the probe records
    // nothing.
    msg->msg = "BackFromSearch";
    // The close button at the start of this test hid the panel, so it is opened again before the
    // message is sent.
    Panel("MultiplayerSetup")->SetActive(true);
    msg->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(Panel("MultiplayerSetup")->GetComponent<test::MessageProbe>()->messages,
              std::vector<std::string>{"BackFromSearch"});
}

// The animated close button plays the panel's closing animation when it has one and can reopen the
// panel before it; without it the panel goes at once. ButtonTest flashes its effect and puts it away.
TEST_F(PanelButtonTest, AnimatedCloseAndButtonTest) {
    for (bool reverse : {false, true}) {
        Panel("StoryMain")->SetActive(false);
        GameObject* panel = GameObject::Create("Panel");
        auto* panelAnim = panel->AddComponent<Animation>();
        panelAnim->playAutomatically = false;
        panelAnim->AddClip(AnimationClip("In", 0.4f));
        auto* entry = panel->AddComponent<AnimSpeed>();
        entry->Anim = "In";
        // Run backwards at speed 4, the 0.4 s clip is over in 0.1 s, inside the 0.2 s run below;
        // at normal speed the panel would still be open then.
        entry->RevSpeed = 4;
        auto* close = GameObject::Create("Close")->AddComponent<NewCloseButton>();
        close->myMain = panel;
        close->hasReverseAnim = reverse;
        // Set in both passes, to show that it has no effect without the closing animation.
        close->hasPreviousMenu = true;
        close->PreviousMenu = Panel("StoryMain");
        close->OnClick();
        // With the animation the panel must stay active after the click, since hiding it at once
        // would cut the clip short.
        EXPECT_EQ(panel->ActiveSelf(), reverse) << "closes at once without the animation";
        EXPECT_EQ(Panel("StoryMain")->ActiveSelf(), reverse) << "the previous menu only with the animation";
        Run(0.2f);
        EXPECT_FALSE(panel->ActiveSelf());
    }
    GameObject* effect = Effect();
    auto* test = GameObject::Create("Test")->AddComponent<ButtonTest>();
    test->ButtonEffect = effect;
    test->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(effect->ActiveSelf());
    Run(0.12f);
    // The effect is put away long before its 0.6 s clip would end.
    EXPECT_FALSE(effect->ActiveSelf());
}

}  // namespace
}  // namespace sl
