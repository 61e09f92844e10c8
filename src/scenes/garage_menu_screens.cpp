// The garage's top bar, main menu, welcome screen, exit confirmation, the shops' pop-ups and the
// screens that other parts of the game fill in (story, series, online, black market, seasons,
// settings), each a named screen with its way back.
#include "career/time_reward_manager.h"
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "drag/shift_cue_settings.h"
#include "fx/anim_speed.h"
#include "menus/back_button.h"
#include "menus/close_button.h"
#include "menus/controls_settings.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/anim/animation.h"
#include "platform/ui/back_action.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"
#include "scenes/start_look.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;
using garageui::AnimatedPanel;
using garageui::Card;
using garageui::MenuTile;

// Where the menus stand: the left of the screen, with the car on the turntable to their right.
const ui::Place kScreen = ui::At(24, 104, 600, 592);

// Builds one balance chip and returns its value label, which BuildTopBar hands to the
// CreditManager. x is the chip's left edge in the wallet. Until something writes to the label it
// reads "0".
Ref<Label> Balance(GameObject* wallet, float x, const std::string& caption, Color color) {
    Sprite* chip = ui::MakePanel(wallet, "Chip" + caption, ui::At(x, 0, 170, 64));
    ui::MakeSprite(chip, "Accent", ui::At(0, 0, 5, 64), color)->cornerRadius = 2;
    ui::MakeLabel(chip, "Caption", ui::At(18, 6, 150, 20), caption, style::kSmallSize - 3, style::kTextDim,
                  TextAlign::Left);
    Label* value = ui::MakeLabel(chip, "Value", ui::At(18, 26, 150, 32), "0", style::kHeadingSize - 4, style::kText,
                                 TextAlign::Left);
    value->bold = true;
    // The value has 150 units of a 170-wide chip, starting at 18. A long amount is drawn smaller
    // instead of running out of the chip.
    value->shrinkToFit = true;
    return value;
}

// A MakeButton button with its caption in bold. The caption is reached by looking for a child
// named "Label". If that child or its Label component is absent, the button is still returned,
// only without the bold.
Button* WideButton(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                   Color color = style::kAccent) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    if (auto* label = b->gameObject()->transform()->Find("Label"))
        if (auto* l = label->gameObject()->GetComponent<Label>()) l->bold = true;
    return b;
}

}  // namespace

// Fills g.topBar, g.backButton, g.creditManager and m.timeReward, so g.canvas has to exist first.
// Components are added before the clicks that name their methods are bound.
void BuildTopBar(GarageRefs& g, GarageMenus& m) {
    g.topBar = ui::MakeNode(g.canvas, "TopBar", ui::TopStrip(104));
    // The button's own caption stays empty because the arrow and the word BACK are two labels in
    // different sizes and colours, added below.
    Button* back = ui::MakeButton(g.topBar, "BackButton", ui::At(24, 20, 132, 64), "", style::kPanelRaised);
    ui::MakeLabel(back, "Arrow", ui::At(16, 0, 30, 64), "<", style::kHeadingSize, style::kAccent, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(back, "Label", ui::At(44, 0, 80, 64), "BACK", style::kBodySize, style::kText, TextAlign::Left)->bold =
        true;
    g.backButton = back->gameObject()->AddComponent<BackButton>();
    // The handler is given as a string and looked up on the button's own object, so renaming
    // BackButton's method means changing the text here too.
    back->AddOnClick(back->gameObject(), "OnClick");
    // Escape and pad B press it, as the phone's back button does.
    ui::SetBackButton(back);

    // Back ends at 24 + 132 = 156, so the wallet starts 16 further on. Its 704 units hold four
    // 170-wide chips set 178 apart, with gaps of 8: the last starts at 534 and ends at 704. A
    // fifth chip needs a wider wallet.
    GameObject* wallet = ui::MakeNode(g.topBar, "CreditManager", ui::At(172, 20, 704, 64));
    g.creditManager = wallet->AddComponent<CreditManager>();
    g.creditManager->MoneyLabel = Balance(wallet, 0, "MONEY", style::kSuccess);
    g.creditManager->GoldLabel = Balance(wallet, 178, "GOLD", style::kGold);
    g.creditManager->TokenLabel = Balance(wallet, 356, "TOKENS", startlook::kTokens);
    g.creditManager->ModLabel = Balance(wallet, 534, "MOD POINTS", startlook::kModPoints);

    // Anchored to the right edge, so the 24 is the margin on that side and the button keeps to the
    // corner whatever the canvas width.
    Button* status =
        ui::MakeButton(g.topBar, "TimeRewardStatus", ui::At(24, 20, 340, 64).Anchor({1, 0}), "", style::kPanelRaised);
    m.timeReward = status->gameObject()->AddComponent<TimeRewardManager>();
    status->AddOnClick(status->gameObject(), "ShowStatus");
    ui::MakeLabel(status, "Caption", ui::At(18, 6, 200, 20), "TIMED REWARD", style::kSmallSize - 3, style::kTextDim,
                  TextAlign::Left);
    m.timeReward->CheckLabel = ui::MakeLabel(status, "CheckLabel", ui::At(18, 26, 190, 32), "CHECK STATUS",
                                             style::kBodySize - 2, style::kText, TextAlign::Left);
    m.timeReward->CheckLabel->bold = true;
    m.timeReward->StatusTimerLabel =
        ui::MakeLabel(status, "StatusTimerLabel", ui::At(16, 0, 130, 64).Anchor({1, 0}), "15:00:00",
                      style::kHeadingSize - 6, style::kAccent, TextAlign::Right);
}

// Builds the menu from a table. The loop makes a tile for each row and stores its object in the
// GarageMenus field the row points to. No clicks are bound here; code that has the GarageMenus can
// find the tiles through those fields.
void BuildMainMenu(GarageRefs& g, GarageMenus& m) {
    g.mainMenu = AnimatedPanel(g.canvas, "MainMenu", ui::At(24, 104, 440, 592));
    Label* brand = ui::MakeLabel(g.mainMenu, "Brand", ui::At(4, 0, 420, 40), "SHIFTLIGHT", style::kTitleSize - 4,
                                 style::kText, TextAlign::Left);
    brand->bold = true;
    ui::MakeLabel(g.mainMenu, "Where", ui::At(6, 38, 420, 22), "NORTH QUAY GARAGE  \u00b7  BAY 3",
                  style::kSmallSize - 2, style::kAccent, TextAlign::Left);
    struct Tile {
        const char* name;
        const char* caption;
        const char* line;
        Color accent;
        // Address of the GarageMenus field that receives the finished tile. A new tile needs a
        // field of its own, or it would overwrite another tile's object.
        GameObject** slot;
    };
    // The row order is the order on screen, from top to bottom.
    const Tile tiles[] = {
        {"StoryButton", "STORY", "The crews of the quay, one rival at a time", style::kAccent, &m.storyButton},
        {"GarageButton", "GARAGE", "Your cars: build, tune and choose", style::kAccentAlt, &m.garageButton},
        {"SeriesButton", "CAR SERIES", "A season of races in a leased car", style::kSuccess, &m.seriesButton},
        {"MultiplayerButton", "MULTIPLAYER", "Race a driver online", style::kAccentAlt, &m.multiplayerButton},
        {"BlackMarketButton", "BLACK MARKET", "Supply drops and blueprints", style::kGold, &m.blackMarketButton},
        {"SeasonsButton", "SEASONS", "The season pass and its tiers", startlook::kModPoints, &m.seasonsButton},
        {"SettingsButton", "SETTINGS", "Graphics and controls", style::kTextDim, &m.settingsButton},
        {"QuickRaceButton", "QUICK RACE", "Any strip, any rival, right now", style::kDanger, &m.quickRaceButton},
    };
    // The first tile starts at 72, under the brand and the line below it, which ends at 38 + 22 =
    // 60.
    float y = 72;
    for (const Tile& t : tiles) {
        *t.slot = MenuTile(g.mainMenu, t.name, ui::At(0, y, 420, 58), t.caption, t.line, t.accent)->gameObject();
        // Tiles are 58 tall, so a step of 65 leaves a gap of 7. The eighth sits at 72 + 7 * 65 =
        // 527 and ends at 585, inside the panel's 592. A ninth would end at 650, so adding one
        // means smaller steps or a taller panel.
        y += 65;
    }
    // Keys and pads start on STORY, the way into the career, rather than on the top bar's BACK.
    m.storyButton->GetComponent<Button>()->preferredFocus = true;
}

// Makes the frames of the screens and the empty nodes that later builders fill, so it has to run
// before them. The story screen is kept in g, the others in m. They all take the same rectangle,
// kScreen, so two shown together would lie on top of each other.
void BuildMenuScreens(GarageRefs& g, GarageMenus& m) {
    // The story menu: the car tile of the car chosen for racing, the way into the car list, and the
    // chapter pages.
    g.storyMain = AnimatedPanel(g.canvas, "StoryMain", kScreen);
    Sprite* story = Card(g.storyMain, "Card", ui::Fill(), "STORY", "Win the quay, one crew at a time");
    // An empty place for the chosen car's tile. Its width of 552 is the 600 of the screen less 24
    // on either side, the same column the tiles below use.
    ui::MakeNode(story, "CarTileSlot", ui::At(24, 96, 552, 96));
    m.clickIcon = ui::MakeLabel(story, "ClickIcon", ui::At(24, 196, 552, 22), "TAP THE CAR TO RACE ANOTHER ONE",
                                style::kSmallSize - 2, style::kAccent, TextAlign::Left)
                      ->gameObject();
    // A second way into the car list, kept apart from the main menu's m.garageButton although both
    // objects are named "GarageButton". They have different parents, so a search by name should
    // start from the right screen.
    m.storyGarageButton = MenuTile(story, "GarageButton", ui::At(24, 228, 552, 58), "GARAGE",
                                   "Build, tune and choose your cars", style::kAccentAlt)
                              ->gameObject();
    // The chapter pages go in here once the press effect exists (BuildStoryChapters).
    ui::MakeNode(story, "Chapters", ui::Fill(24, 304, 24, 24));

    // Settings: the controls above, the graphics quality and the volume below (filled in by the wiring,
    // once the press effect exists).
    m.settingsMenu = AnimatedPanel(g.canvas, "SettingsMenu", kScreen);
    Sprite* settings = Card(m.settingsMenu, "Card", ui::Fill(), "SETTINGS", "How the car drives and looks");
    settings->color = style::kPanelRaised;
    BuildControlsSettings(ui::MakeNode(settings, "Controls", ui::Fill(12, 80, 12, 168)));
    BuildShiftCueSettings(ui::MakeNode(settings, "Cues", ui::At(24, 394, 552, 36)));
    // Starts 6 below the row of cues, which ends at 394 + 36 = 430. It stretches with the card, so
    // it takes whatever height is left above the bottom margin.
    m.qualitySlot = ui::MakeNode(settings, "Quality", ui::Fill(24, 436, 24, 20));
    m.blackMarketMain = AnimatedPanel(g.canvas, "BlackMarketMain", kScreen);
    Sprite* market = Card(m.blackMarketMain, "Card", ui::Fill(), "BLACK MARKET", "No questions asked");
    // Sits at 96, clear of the card's heading. Tiles added to this card later have to start below
    // 96 + 58 = 154.
    m.blueprintButton = MenuTile(market, "BluePrintButton", ui::At(24, 96, 552, 58), "BLUEPRINT SHOP",
                                 "Buy blueprints one at a time, for cash or gold", style::kGold)
                            ->gameObject();
    // The supply drops' tiles and screen: BuildBlackMarketScreens, once the shared pop-ups exist.
    m.blackMarketSub = AnimatedPanel(g.canvas, "BlackMarketSub", kScreen);
    m.carSeriesMain = AnimatedPanel(g.canvas, "CarSeriesMain", kScreen);
    Sprite* series = Card(m.carSeriesMain, "Card", ui::Fill(), "CAR SERIES", "Lease a car, win its series");
    // Covers the whole card, heading included, so the cards put in it must leave room at the top
    // themselves.
    m.carSeriesCards = ui::MakeNode(series, "CarSeriesCards", ui::Fill());
    series->color = style::kPanelRaised;  // the cards: BuildSeriesScreens
    // The online lobby's frame; the lobby itself (MultiplayerSetup, over it): BuildLobby.
    m.multiplayerMain = AnimatedPanel(g.canvas, "MultiplayerMain", kScreen);
    // A child of the canvas and not of MultiplayerMain, so hiding the frame does not hide the
    // lobby. The two have to be switched on and off separately, and this one starts off.
    m.multiplayerSetup = ui::MakeNode(g.canvas, "MultiplayerSetup", kScreen);
    m.multiplayerSetup->SetActive(false);
    // Filled by BuildSeasonsScreen once the shared pop-ups exist.
    m.seasonsMain = AnimatedPanel(g.canvas, "SeasonsMain", kScreen);
}

// Builds two pop-ups on the canvas. For the welcome screen only the objects are handed out, and
// its button gets no click here. The exit confirmation is wired completely.
void BuildWelcomeAndExit(GarageRefs& g, GarageMenus& m) {
    // PopUp writes the card it made into this pointer, and both pop-ups share the variable.
    // Everything for the welcome card must be added before the second PopUp call, or it would land
    // on the exit card.
    Sprite* card = nullptr;
    m.welcomeScreen = garageui::PopUp(g.canvas, "WelcomeScreen", 720, 360, "WELCOME TO THE GARAGE", &card);
    Label* text = ui::MakeLabel(card, "Message", ui::At(24, 80, 672, 150),
                                "Every car in this garage is built from its blueprints. Three blueprints of the "
                                "Zephra ZR3 are waiting for you: open the car list and build your first car.",
                                style::kBodySize, style::kTextDim, TextAlign::TopLeft);
    text->wrap = true;
    m.welcomeButton = WideButton(card, "StartButton", ui::Anchored({0.5f, 1}, {0, -28}, {320, 64}), "OPEN THE CAR LIST")
                          ->gameObject();

    m.exitMenu = garageui::PopUp(g.canvas, "ExitMenu", 560, 270, "LEAVE THE GARAGE?", &card);
    ui::MakeLabel(card, "Message", ui::At(24, 76, 512, 60), "Your progress is saved on this computer.",
                  style::kBodySize, style::kTextDim, TextAlign::Left);
    Button* quit = WideButton(card, "QuitButton", ui::At(24, 24, 240, 64).Anchor({0, 1}), "QUIT", style::kDanger);
    // The same component serves both buttons: this one has isQuit set and no panel to close, while
    // STAY is given the exit menu as myMain and leaves isQuit alone.
    auto* quitClose = quit->gameObject()->AddComponent<CloseButton>();
    quitClose->isQuit = true;
    quit->AddOnClick(quit->gameObject(), "OnClick");
    Button* stay = WideButton(card, "StayButton", ui::At(24, 24, 240, 64).Anchor({1, 1}), "STAY");
    auto* stayClose = stay->gameObject()->AddComponent<CloseButton>();
    stayClose->myMain = m.exitMenu;
    stay->AddOnClick(stay->gameObject(), "OnClick");
    // Back is tied to STAY, not QUIT, so pressing Escape at the question keeps the player in the
    // garage.
    ui::SetBackButton(stay);
}

// Makes the two pop-ups that several screens share, so it has to run before the builders that use
// them. Both come from one lambda and differ in name, texts and accent colour.
void BuildSharedPopUps(GarageRefs& g) {
    auto popUp = [&](const std::string& name, const std::string& title, const std::string& message, Color accent) {
        Sprite* card = nullptr;
        GameObject* p = garageui::PopUp(g.canvas, name, 520, 250, title, &card);
        // Recolours the stripe that PopUp put on the card. This relies on the card having a child
        // called "Accent" with a Sprite, so keep that name in step with PopUp.
        card->transform()->Find("Accent")->gameObject()->GetComponent<Sprite>()->color = accent;
        Label* text = ui::MakeLabel(card, "Message", ui::At(24, 76, 472, 70), message, style::kBodySize,
                                    style::kTextDim, TextAlign::TopLeft);
        text->wrap = true;
        Button* ok = WideButton(card, "OkButton", ui::Anchored({0.5f, 1}, {0, -24}, {220, 60}), "OK", accent);
        // OK is told which pop-up it belongs to. With p left out, the component would have no link
        // to the panel around it.
        ok->gameObject()->AddComponent<PopupOkay>()->MainPopUp = p;
        ok->AddOnClick(ok->gameObject(), "OnClick");
        ui::SetBackButton(ok);
        return p;
    };
    g.purchasePopUp = popUp("PurchasePopUp", "PURCHASE DONE", "It is yours.", style::kSuccess);
    g.errorPopUp =
        popUp("ErrorPopUp", "NOT ENOUGH FUNDS", "Win races or visit the black market for more.", style::kDanger);
}

// A faint white flash over the whole canvas for button presses. One object is shared by all its
// users through g.buttonEffect, and it waits switched off.
void BuildButtonEffect(GarageRefs& g) {
    Sprite* flash = ui::MakeSprite(g.canvas, "ButtonEffect", ui::Fill(), Color{1, 1, 1, 0.06f});
    GameObject* effect = flash->gameObject();
    auto* anim = effect->AddComponent<Animation>();
    anim->playAutomatically = false;
    // The clip takes the alpha from 1 to 0 in 0.3 seconds. The sprite's own colour is only 6
    // percent opaque, so even the first frame is a light tint.
    AnimationClip fade("ButtonEffect", 0.3f);
    fade.Track("", "RectTransform.alpha", Interpolation::Smooth).Key(0, 1.0f).Key(0.3f, 0.0f);
    anim->AddClip(std::move(fade));
    auto* off = effect->AddComponent<AnimSpeed>();
    // Must match the clip's name above, as AnimSpeed is given the clip by name. The Animation does
    // not start by itself, because playAutomatically is off.
    off->Anim = "ButtonEffect";
    off->SelfOff = true;
    off->RevSpeed = 1;
    effect->SetActive(false);
    g.buttonEffect = effect;
}

}  // namespace sl::garagescreens
