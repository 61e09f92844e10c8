/*
 * Builds a complete lobby by hand and gives the lobby tests their ways of driving it. The
 * constructor wires the ad probe, the Back button, the connectivity indicator and the lobby's
 * screens while the lobby is inactive; Open() then starts the lobby's own flow. Both probe
 * addresses point at the loopback server, so no test depends on an outside network.
 */
#include "lobby_fixture.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"

#include <chrono>
#include <thread>

namespace sl::test {

// Registers the type and its two message names. SendMessage looks methods up by these strings, so
// they have to match what the lobby sends.
SL_REGISTER(AdProbe)
void AdProbe::Reflect(ClassInfo<AdProbe>& c) {
    c.Name("AdProbe").Message("ShowBanner", &AdProbe::ShowBanner).Message("ShowKavorBanner", &AdProbe::ShowKavorBanner);
}

namespace {
// Creates a named child that carries one component and returns the component, ready to be stored
// in a lobby field.
template <class T>
T* Part(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}
}  // namespace

// Adds an inactive child, under the lobby itself when no parent is given. Starting inactive means
// that a screen a test finds active was opened by the lobby. The default parent needs lobbyObject
// to exist already.
GameObject* LobbyTest::Screen(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent ? parent : lobbyObject);
    o->SetActive(false);
    return o;
}

LobbyTest::LobbyTest() {
    ads = GameObject::Create("Interstitial Ad")->AddComponent<AdProbe>();
    back = GameObject::Create("BackButton")->AddComponent<BackButton>();
    GameObject* indicator = GameObject::Create("Indicator");
    // Inactive while the component is added and disabled; otherwise its probing could begin before
    // the next lines stop it.
    indicator->SetActive(false);
    check = indicator->AddComponent<CheckConnection>();
    check->url = server.Url("/content");
    check->SetEnabled(false);  // answered by the test unless a test starts it
    indicator->SetActive(true);
    check->ConenctedSprite = Part<Sprite>(indicator, "Light");
    check->ConnectedLabel = Part<Label>(indicator, "Label");

    lobbyObject = GameObject::Create("MultiplayerSetup");
    // Stays inactive past the end of the constructor, so a test can set the profile, the
    // connection and the probe address before calling Open().
    lobbyObject->SetActive(false);
    lobby = lobbyObject->AddComponent<SetupMultiplayer>();
    SetupMultiplayer& s = *lobby;
    s.url = server.Url("/content");
    s.connectionCheck = check;
    s.backButton = back;
    s.ConnectingObj = Screen("ConnectingObj");
    s.ConnectingLabel = Part<Label>(s.ConnectingObj.Get(), "ConnectingLabel");
    s.Prompt = Screen("Prompt");
    s.ProfileSetup = Screen("ProfileSetup");
    s.Username = Part<TextInput>(s.ProfileSetup.Get(), "Username");
    s.EmailID = Part<TextInput>(s.ProfileSetup.Get(), "EmailID");
    s.MultiplayerMenu = Screen("MultiplayerMenu");
    // The three car lists run in parallel: index 1 is "VLT4", "Voltaro V4 Sprint" and "Car_VLT4".
    // A new car needs an entry in each, and in the two rating lists below.
    s.CarNames = {"ZR3", "VLT4"};
    s.CarDisplayNames = {"Zephra ZR3", "Voltaro V4 Sprint"};
    s.CarSpriteNames = {"Car_ZR3", "Car_VLT4"};
    s.SelectedCar = Part<Sprite>(s.MultiplayerMenu.Get(), "SelectedCar");
    s.PRLabel = Part<Label>(s.MultiplayerMenu.Get(), "PRLabel");
    s.ProfileLabel = Part<Label>(s.MultiplayerMenu.Get(), "ProfileLabel");
    s.DisplayNameLabel = Part<Label>(s.MultiplayerMenu.Get(), "DisplayNameLabel");
    s.TitleLabel = Part<Label>(lobbyObject, "TitleLabel");
    s.CreateButton = GameObject::Create("CreateButton", s.MultiplayerMenu.Get());
    s.FindButton = GameObject::Create("FindButton", s.MultiplayerMenu.Get());
    s.CreateMain = Screen("CreateMain", s.MultiplayerMenu.Get());
    s.ServerName = Part<TextInput>(s.CreateMain.Get(), "ServerName");
    s.NightSelected = Screen("NightSelected", s.CreateMain.Get());
    s.DaySelected = Screen("DaySelected", s.CreateMain.Get());
    s.DragSelected = Screen("DragSelected", s.CreateMain.Get());
    s.SearchMainObj = Screen("SearchMainObj", s.MultiplayerMenu.Get());
    s.SearchPlayer = Screen("SearchPlayer", s.MultiplayerMenu.Get());
    s.EnemyMain = Screen("EnemyMain", s.MultiplayerMenu.Get());
    s.EnemyNameLabel = Part<Label>(s.EnemyMain.Get(), "EnemyNameLabel");
    s.EnemyPRLabel = Part<Label>(s.EnemyMain.Get(), "EnemyPRLabel");
    s.CarNameLabel = Part<Label>(s.EnemyMain.Get(), "CarNameLabel");
    s.ServerLabel = Part<Label>(s.EnemyMain.Get(), "ServerLabel");
    s.EnemyCarSprite = Part<Sprite>(s.EnemyMain.Get(), "EnemyCarSprite");
    // Lower and upper bounds of the opponent's rating by car index, with the upper one excluded:
    // for car 0 the rating is 170 to 189.
    s.EnemyStockPR = {170, 200};
    s.EnemyLeastPR = {190, 230};
    s.EnemyNames = {"QuayRunner", "NeonVesna", "TarmacTeo"};
    s.StartsIn = Screen("StartsIn", s.EnemyMain.Get());
    s.CountLabel = Part<Label>(s.EnemyMain.Get(), "CountLabel");
    s.StartButton = Screen("StartButton", s.EnemyMain.Get());
    s.CreateFailed = Screen("CreateFailed", s.CreateMain.Get());
    s.EnemyDeatilsFailed = Screen("EnemyDeatilsFailed", s.EnemyMain.Get());
    s.SearchFailed = Screen("SearchFailed", s.MultiplayerMenu.Get());
    s.GameType = "Multiplayer";
    s.myBonus = 1500;
    s.RaceTitle = "ONLINE MATCH";
    s.RaceDetail = "Beat The Other Driver";
    s.LevelName = "NightTrack";
    // Selects the first car and gives it the rating of 180 that the main screen is expected to
    // show.
    ProfileStore::SetInt("SelectedIndex", 0);
    ProfileStore::SetInt("ZR3CarPR", 180);
    Step();
}

void LobbyTest::Open() {
    lobbyObject->SetActive(true);
    Step();
}

// Checks the condition before each frame, so one that already holds costs no frame at all. Game
// time advances with each pass, and a false result means that 30 real seconds went by.
bool LobbyTest::RunUntilReal(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        Step();
        // Gives the server's reply real time to arrive; without the pause the frames would race
        // far ahead of it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace sl::test
