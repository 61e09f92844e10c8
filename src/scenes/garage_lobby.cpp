// The online lobby of the garage's multiplayer menu: the connection light on the menu's card, and the
// lobby's screens on the lobby object over it (connecting, no connection, the online profile, the
// main screen with the player's car, creating a game, searching, the opponent and the countdown).
#include "core/car_roster.h"
#include "core/game_settings.h"
#include "lobby/check_connection.h"
#include "lobby/lobby_content.h"
#include "lobby/setup_multiplayer.h"
#include "menus/back_button.h"
#include "menus/close_button.h"
#include "menus/garage_refs.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// The lobby's screens share the card's area under its heading.
const ui::Place kArea = ui::At(24, 96, 552, 472);
// The main screen's part under the player's card: the two choices, or what one of them opened.
const ui::Place kStage = ui::At(0, 168, 552, 304);

// Hides an object and hands it back, so a screen can be made, hidden and stored in one expression.
GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// Returns the label it was given, for the same kind of chaining as Hidden.
Label* Bold(Label* l) {
    l->bold = true;
    return l;
}

// A label for longer text: it wraps inside its place, so the height given must leave room for the
// lines.
Label* Text(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& text,
            int size = style::kBodySize, Color color = style::kTextDim, TextAlign align = TextAlign::Left) {
    Label* l = ui::MakeLabel(parent, name, place, text, size, color, align);
    l->wrap = true;
    return l;
}

// A button whose click sends `message` by name to `target`. The names must match what the target's
// components answer to, because the compiler does not check these strings.
Button* Action(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
               GameObject* target, const std::string& message, Color color = style::kAccent) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    // The caption is a child object called "Label"; the lookup is tested, so a button without one
    // is simply left as it is.
    if (auto* label = b->gameObject()->transform()->Find("Label")) Bold(label->gameObject()->GetComponent<Label>());
    b->AddOnClick(target, message);
    return b;
}

// A red strip at the bottom of the area: a step that needs the network found none.
GameObject* FailureNotice(ui::Parent parent, const std::string& name, const std::string& text) {
    // Takes the lowest 56 of its parent. In a kStage panel, 304 high, it starts at 248, just under
    // the wide buttons that end at 184 + 60 = 244, so the notice does not cover them.
    Sprite* strip = ui::MakePanel(parent, name, ui::At(0, 0, 552, 56).Anchor({0, 1}), style::kDanger);
    Bold(ui::MakeLabel(strip, "Message", ui::Fill(16, 0, 16, 0), text, style::kBodySize - 2, style::kText));
    return Hidden(strip->gameObject());
}

// The lobby's close button: back to the main menu, the lobby put away.
void CloseRow(ui::Parent parent, GarageRefs& g, GarageMenus& m, const ui::Place& place) {
    // The click goes to the button's own object, where the CloseButton added here has its targets.
    // Each screen that calls this gets a separate button, all leading to the same main menu.
    Button* b = ui::MakeButton(parent, "CloseButton", place, "CLOSE", style::kPanelRaised);
    auto* close = b->gameObject()->AddComponent<CloseButton>();
    close->myMain = m.multiplayerMain;
    close->isConnect = true;
    close->PreviousMenu = g.mainMenu;
    close->SetupMultiplayer = m.multiplayerSetup;
    b->AddOnClick(b->gameObject(), "OnClick");
}

// Puts the light in the card's top right corner and returns its checker, which BuildLobby shares
// with the lobby. Light and label both start in the disconnected state, so nothing claims a
// connection before a check has found one.
CheckConnection* BuildIndicator(GameObject* card) {
    GameObject* light = ui::MakeNode(card, "ConnectionIndicator", ui::At(24, 54, 170, 28).Anchor({1, 0}));
    auto* check = light->AddComponent<CheckConnection>();
    // The lobby's own `url` is set from the same setting, so the light and the lobby probe the
    // same address.
    check->url = GameSettings::Get().ConnectivityProbeURL;
    Sprite* dot = ui::MakeSprite(light, "Light", ui::At(0, 7, 14, 14), check->DisconnectedColor);
    // Half of the 14 wide square, which turns it into a round dot.
    dot->cornerRadius = 7;
    check->ConenctedSprite = dot;
    check->ConnectedLabel = ui::MakeLabel(light, "Label", ui::At(22, 0, 148, 28), "Not Connected", style::kSmallSize,
                                          style::kTextDim, TextAlign::Left);
    return check;
}

// Like the other screens over kArea it starts hidden. It is kept in s together with its label, so
// that the text can change while the screen is up.
void BuildConnecting(SetupMultiplayer& s, GameObject* lobby) {
    Sprite* box = ui::MakePanel(lobby, "ConnectingObj", kArea, style::kPanelRaised);
    s.ConnectingObj = Hidden(box->gameObject());
    s.ConnectingLabel = Bold(ui::MakeLabel(box, "ConnectingLabel", ui::Centered(500, 40, 0, -20), "Connecting...",
                                           style::kHeadingSize - 4, style::kText));
    ui::MakeLabel(box, "Hint", ui::Centered(500, 30, 0, 24), "Reaching the online lobby", style::kSmallSize,
                  style::kTextDim);
}

// The screen for a missing connection. It fills the same area as the connecting and profile
// screens, and its close button is the way back to the main menu.
void BuildPrompt(SetupMultiplayer& s, GameObject* lobby, GarageRefs& g, GarageMenus& m) {
    Sprite* box = ui::MakePanel(lobby, "Prompt", kArea, style::kPanelRaised);
    s.Prompt = Hidden(box->gameObject());
    ui::MakeSprite(box, "Light", ui::At(24, 32, 14, 14), style::kDanger)->cornerRadius = 7;
    Bold(ui::MakeLabel(box, "Title", ui::At(48, 22, 480, 34), "NO CONNECTION", style::kHeadingSize - 4, style::kText,
                       TextAlign::Left));
    Text(box, "Message", ui::At(24, 72, 504, 120),
         "Online matches need an internet connection. Check that this computer is online, then open the "
         "multiplayer menu again.");
    CloseRow(box, g, m, ui::At(24, 24, 200, 60).Anchor({0, 1}));
}

// Builds the form and keeps both inputs in s. The save button and Enter in the e-mail field send
// the same SaveProfile message to the lobby object, so both take the same path.
void BuildProfileForm(SetupMultiplayer& s, GameObject* lobby, GarageRefs& g, GarageMenus& m) {
    Sprite* box = ui::MakePanel(lobby, "ProfileSetup", kArea, style::kPanelRaised);
    s.ProfileSetup = Hidden(box->gameObject());
    Bold(ui::MakeLabel(box, "Title", ui::At(24, 20, 504, 34), "ONLINE PROFILE", style::kHeadingSize - 4, style::kText,
                       TextAlign::Left));
    ui::MakeLabel(box, "NameCaption", ui::At(24, 70, 504, 22), "DRIVER NAME", style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    s.Username = ui::MakeTextInput(box, "Username", ui::At(24, 94, 504, 52), SetupMultiplayer::kTapHere);
    s.Username->maxLength = 20;
    ui::MakeLabel(box, "EmailCaption", ui::At(24, 160, 504, 22), "E-MAIL", style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    s.EmailID = ui::MakeTextInput(box, "EmailID", ui::At(24, 184, 504, 52), SetupMultiplayer::kTapHere);
    s.EmailID->maxLength = 60;
    // From the keyboard: the name takes the keys as the form opens, Enter goes on to the e-mail,
    // Enter there saves.
    s.Username->selectOnEnable = true;
    // Keeps the field itself and not a reference to s, and tests it before use, in case the field
    // is gone when Enter arrives.
    s.Username->onSubmit.Add([email = s.EmailID] {
        if (email) email->Select();
    });
    s.EmailID->onSubmit.Add(lobby, "SaveProfile");
    Text(box, "SmallPrint", ui::At(24, 248, 504, 44),
         "Your name and e-mail stay on this computer: the game never sends them anywhere.", style::kSmallSize - 2);
    // Anchored at the right and CLOSE at the left; 24 + 260 and 24 + 200 leave 68 of the 552
    // between them.
    Action(box, "SaveButton", ui::At(24, 24, 260, 60).Anchor({1, 1}), "SAVE PROFILE", lobby, "SaveProfile");
    CloseRow(box, g, m, ui::At(24, 24, 200, 60).Anchor({0, 1}));
}

// Lays out the player's car, its rating and the driver's name. The picture and the value labels
// start empty and are kept in s, while the small captions are fixed and need no reference.
void BuildPlayerCard(SetupMultiplayer& s, GameObject* screen) {
    Sprite* card = ui::MakePanel(screen, "PlayerCard", ui::At(0, 0, 552, 150), style::kPanelRaised);
    s.SelectedCar = ui::MakeSprite(card, "SelectedCar", ui::At(12, 15, 240, 120));
    ui::MakeLabel(card, "Caption", ui::At(268, 14, 270, 20), "YOUR CAR", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.DisplayNameLabel = Bold(ui::MakeLabel(card, "DisplayNameLabel", ui::At(268, 34, 270, 32), "",
                                            style::kBodySize + 2, style::kText, TextAlign::Left));
    s.DisplayNameLabel->shrinkToFit = true;
    ui::MakeLabel(card, "RatingCaption", ui::At(268, 74, 90, 20), "RATING", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.PRLabel = Bold(ui::MakeLabel(card, "PRLabel", ui::At(268, 94, 90, 34), "", style::kHeadingSize - 2, style::kGold,
                                   TextAlign::Left));
    ui::MakeLabel(card, "DriverCaption", ui::At(370, 74, 170, 20), "DRIVER", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.ProfileLabel = Bold(ui::MakeLabel(card, "ProfileLabel", ui::At(370, 94, 170, 34), "", style::kBodySize,
                                        style::kAccentAlt, TextAlign::Left));
    // The name is the player's own text of up to 20 characters, so it shrinks to the 170 it has
    // here.
    s.ProfileLabel->shrinkToFit = true;
    s.ProfileLabel->supportMarkup = false;  // a typed name shows as typed
}

// Makes one track button and returns its outline, hidden, which the caller stores as the mark for
// that track. The click is sent to the object carrying SetupMultiplayer. Three buttons of 176 at
// 0, 188 and 376 fill the row: 376 + 176 = 552.
GameObject* TrackChoice(SetupMultiplayer& s, GameObject* parent, float x, const std::string& name,
                        const std::string& caption, const std::string& line, const std::string& message) {
    Button* b = Action(parent, name, ui::At(x, 84, 176, 84), "", s.gameObject(), message, style::kPanelRaised);
    Bold(ui::MakeLabel(b, "Caption", ui::At(0, 14, 176, 30), caption, style::kBodySize, style::kText));
    ui::MakeLabel(b, "Line", ui::At(0, 46, 176, 22), line, style::kSmallSize - 2, style::kTextDim);
    // The mark covers the whole button but has a clear fill, so only its border shows and the
    // captions stay readable.
    Sprite* mark = ui::MakeSprite(b, "Selected", ui::Fill(), Color::Clear());
    mark->cornerRadius = style::kButtonRadius;
    mark->borderWidth = 3;
    mark->borderColor = style::kAccent;
    return Hidden(mark->gameObject());
}

// Builds the form for opening a server. Call it after s.LevelName has its starting value, because
// that is read once here to choose the first mark: DAY for "DayTrack", NIGHT for anything else.
void BuildCreate(SetupMultiplayer& s, GameObject* screen) {
    GameObject* create = Hidden(ui::MakeNode(screen, "CreateMain", kStage));
    s.CreateMain = create;
    ui::MakeLabel(create, "ServerCaption", ui::At(0, 0, 552, 22), "SERVER NAME", style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    s.ServerName = ui::MakeTextInput(create, "ServerName", ui::At(0, 24, 552, 50), SetupMultiplayer::kTapHere);
    s.ServerName->maxLength = 24;
    s.ServerName->selectOnEnable = true;
    // Enter in the name field does what CREATE SERVER does: both send LoadServer to the same
    // object.
    s.ServerName->onSubmit.Add(s.gameObject(), "LoadServer");
    // All three marks come back hidden, so the choice below only has to show one of them.
    s.NightSelected = TrackChoice(s, create, 0, "NightButton", "NIGHT", "City streets", "NightTrack");
    s.DaySelected = TrackChoice(s, create, 188, "DayButton", "DAY", "Harbour roads", "DayTrack");
    s.DragSelected = TrackChoice(s, create, 376, "DragButton", "DRAG", "Any drag strip", "DragTrack");
    // The track a created game races on until the player picks one.
    if (s.LevelName == "DayTrack")
        s.DaySelected->SetActive(true);
    else
        s.NightSelected->SetActive(true);
    Action(create, "CreateServerButton", ui::At(0, 184, 552, 60), "CREATE SERVER", s.gameObject(), "LoadServer");
    s.CreateFailed = FailureNotice(create, "CreateFailed", "No connection: the server could not be created");
}

// A notice with a title and one line, used for both the search and the open server. The two texts
// are set above and below the centre, and the hidden panel is returned for the caller to store.
GameObject* Waiting(GameObject* screen, const std::string& name, const std::string& title, const std::string& line) {
    Sprite* box = ui::MakePanel(screen, name, kStage, style::kPanelRaised);
    Bold(ui::MakeLabel(box, "Title", ui::Centered(500, 40, 0, -24), title, style::kHeadingSize - 4, style::kText));
    ui::MakeLabel(box, "Line", ui::Centered(500, 30, 0, 20), line, style::kSmallSize, style::kTextDim);
    return Hidden(box->gameObject());
}

// Builds the opponent's card and, under it, the countdown and the start button. Everything that
// depends on the opponent is left empty and kept in s.
void BuildEnemy(SetupMultiplayer& s, GameObject* screen) {
    GameObject* enemy = Hidden(ui::MakeNode(screen, "EnemyMain", kStage));
    s.EnemyMain = enemy;
    Sprite* card = ui::MakePanel(enemy, "Card", ui::At(0, 0, 552, 150), style::kPanelRaised);
    ui::MakeSprite(card, "Accent", ui::At(0, 0, 5, 150), style::kDanger)->cornerRadius = 2;
    s.EnemyCarSprite = ui::MakeSprite(card, "EnemyCarSprite", ui::At(12, 15, 240, 120));
    ui::MakeLabel(card, "Caption", ui::At(268, 10, 270, 20), "OPPONENT", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.EnemyNameLabel = Bold(ui::MakeLabel(card, "EnemyNameLabel", ui::At(268, 30, 270, 32), "", style::kBodySize + 2,
                                          style::kDanger, TextAlign::Left));
    s.EnemyNameLabel->shrinkToFit = true;
    s.CarNameLabel = ui::MakeLabel(card, "CarNameLabel", ui::At(268, 62, 270, 24), "", style::kSmallSize, style::kText,
                                   TextAlign::Left);
    s.CarNameLabel->shrinkToFit = true;
    ui::MakeLabel(card, "RatingCaption", ui::At(268, 92, 90, 20), "RATING", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.EnemyPRLabel = Bold(ui::MakeLabel(card, "EnemyPRLabel", ui::At(268, 110, 90, 30), "", style::kBodySize + 2,
                                        style::kGold, TextAlign::Left));
    ui::MakeLabel(card, "ServerCaption", ui::At(370, 92, 170, 20), "SERVER", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    s.ServerLabel = ui::MakeLabel(card, "ServerLabel", ui::At(370, 110, 170, 30), "", style::kSmallSize + 2,
                                  style::kAccentAlt, TextAlign::Left);
    s.ServerLabel->shrinkToFit = true;
    // The server's name is typed by a player, so it is shown as plain text, like the driver's name
    // on the player's card.
    s.ServerLabel->supportMarkup = false;

    // The stored object is the label's own, so showing it later brings back the text as it was set
    // here.
    s.StartsIn = Hidden(Bold(ui::MakeLabel(enemy, "StartsIn", ui::At(0, 164, 552, 28), "RACE STARTS IN",
                                           style::kBodySize, style::kTextDim))
                            ->gameObject());
    // The number lies at 192 to 252 and the start button at 184 to 244, so the two overlap and
    // must not show together; both start hidden.
    s.CountLabel = Bold(ui::MakeLabel(enemy, "CountLabel", ui::At(0, 192, 552, 60), "15", 54, style::kAccent));
    s.CountLabel->gameObject()->SetActive(false);
    // Sends StartButtonClicked to the object carrying SetupMultiplayer once the button has been
    // shown and pressed.
    s.StartButton =
        Hidden(Action(enemy, "StartButton", ui::At(0, 184, 552, 60), "START RACE", s.gameObject(), "StartButtonClicked")
                   ->gameObject());
    s.EnemyDeatilsFailed = FailureNotice(enemy, "EnemyDeatilsFailed", "Connection lost: the race cannot start");
}

// Everything here hangs below one hidden screen. The player's card stays at the top, and the part
// below it holds either the two choices or one of the kStage panels. Both begin at 168, and 168 +
// 304 = 472 is the full height of kArea, so a panel lies right over the choices and the choices
// have to be hidden while it shows.
void BuildMainScreen(SetupMultiplayer& s, GameObject* lobby) {
    GameObject* screen = Hidden(ui::MakeNode(lobby, "MultiplayerMenu", kArea));
    s.MultiplayerMenu = screen;
    BuildPlayerCard(s, screen);
    s.CreateButton = garageui::MenuTile(screen, "CreateButton", ui::At(0, 168, 552, 58), "CREATE CUSTOM GAME",
                                        "Open a server and wait for a driver to join", style::kAccent)
                         ->gameObject();
    // `lobby` is the object SetupMultiplayer was added to, so this reaches the same component as
    // the messages sent to s.gameObject().
    s.CreateButton->GetComponent<Button>()->AddOnClick(lobby, "CreateMenu");
    s.FindButton = garageui::MenuTile(screen, "FindButton", ui::At(0, 238, 552, 58), "FIND LOBBIES",
                                      "Join a driver who is waiting for a race", style::kAccentAlt)
                       ->gameObject();
    s.FindButton->GetComponent<Button>()->AddOnClick(lobby, "SearchMain");
    BuildCreate(s, screen);
    // Both waiting panels take the same place, and their names in s tell them apart: one while
    // looking for a lobby, one while the player's own server is open.
    s.SearchMainObj = Waiting(screen, "SearchMainObj", "SEARCHING...", "Looking for a lobby that fits your car");
    s.SearchPlayer = Waiting(screen, "SearchPlayer", "SERVER OPEN", "Waiting for a driver to join your server");
    BuildEnemy(s, screen);
    // Belongs to the screen and not to a kStage panel, so it can show while those are all hidden.
    s.SearchFailed = FailureNotice(screen, "SearchFailed", "No connection: no lobbies can be found");
}

}  // namespace

// Expects m.multiplayerMain and m.multiplayerSetup to exist already. It builds the card with its
// light, adds SetupMultiplayer to the lobby object, gives it its content and settings, and only
// then builds the screens, which store their parts in it and send their clicks to it.
void BuildLobby(GarageRefs& g, GarageMenus& m) {
    Sprite* card = garageui::Card(m.multiplayerMain, "Card", ui::Fill(), "CREATE OR FIND MATCH",
                                  "Race drivers online in your own car");
    card->color = style::kPanelRaised;
    CheckConnection* check = BuildIndicator(card->gameObject());

    auto* s = m.multiplayerSetup->AddComponent<SetupMultiplayer>();
    // Runs before the screens are built, because BuildCreate already reads a field of s.
    ApplyLobbyContent(*s, LobbyContent::Game(), CarRoster::Game());
    s->url = GameSettings::Get().ConnectivityProbeURL;
    // The lobby shares the checker behind the card's light and does not make a second one.
    s->connectionCheck = check;
    s->backButton = g.backButton;
    if (auto* title = card->gameObject()->transform()->Find("Title"))
        s->TitleLabel = title->gameObject()->GetComponent<Label>();
    // Turns a sprite name into a car picture: "Car_" is cut off and the rest is looked up in the
    // roster by name. A name without that prefix, or with a car the roster does not know, gives
    // null, so callers must expect no picture.
    s->SpriteByName = [](const std::string& name) -> std::shared_ptr<Image> {
        const std::string prefix = "Car_";
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // the prefix and does not find "Car_" further inside a name.
        if (name.rfind(prefix, 0) != 0) return nullptr;
        const RosterCar* car = CarRoster::Game().FindByName(name.substr(prefix.size()));
        return car ? carlook::CarImage(*car) : nullptr;
    };
    // These four screens are siblings on the lobby object, share kArea and start hidden, so
    // building them shows nothing yet.
    BuildMainScreen(*s, m.multiplayerSetup);
    BuildConnecting(*s, m.multiplayerSetup);
    BuildPrompt(*s, m.multiplayerSetup, g, m);
    BuildProfileForm(*s, m.multiplayerSetup, g, m);
}

}  // namespace sl::garagescreens
