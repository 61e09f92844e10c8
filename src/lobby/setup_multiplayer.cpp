/*
 * Runs the online lobby as a chain of timed sequences: a connection probe, the stored profile, the
 * choice between creating and finding a match, the opponent's card, a countdown and the race. Both
 * branches meet in the same opponent draw, ad and countdown, and end in StartRace, which hands the
 * result to static fields before the scene changes. The sequences are started by name so that the
 * Back handlers can stop them by the same name, with isSearching as a second guard. Each screen
 * change also records the Back button's state, because that state decides which Back handler is
 * called here.
 */
#include "lobby/setup_multiplayer.h"

#include "core/car_activator.h"
#include "core/load_level.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "lobby/check_connection.h"
#include "menus/back_button.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"

#include <string>

namespace sl {
namespace {

// A whole number of seconds from `lo` to `hi`, both possible.
float Seconds(int lo, int hi) { return static_cast<float>(Random::Range(lo, hi + 1)); }

// A label that isn't wired up is skipped, so a scene can leave out a caption without breaking the
// flow.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->text = text;
}

// Switches the label's whole object, so its text survives being hidden and can be changed
// meanwhile.
void ShowLabel(const Ref<Label>& label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}

// What a form field holds as the player sees it: the typed text, or the request written into it.
std::string Holds(const Ref<TextInput>& field) { return field ? field->text : std::string(); }

// Empty, the untouched hint or the field's own request: nothing was entered. The request is
// written into the field, where the player reads it in place of the hint.
bool Refuse(const Ref<TextInput>& field, const char* request) {
    // A field that is not wired up reads as empty and is therefore refused, so the form can't be
    // passed without it.
    std::string text = Holds(field);
    if (!text.empty() && text != SetupMultiplayer::kTapHere && text != request) return false;
    if (field) {
        // The placeholder takes the request, and the text has to be emptied with it, or the
        // untouched hint would still be standing there as typed text.
        field->text.clear();
        field->placeholder = request;
    }
    return true;
}

// Looks up a per-car list with an index that may come from storage, giving null instead of reading
// outside it. With 5 entries, indexes 0 to 4 give a pointer and -1 or 5 give null. The pointer
// leads into the vector itself, so it must not be kept across a change of the list.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace

// Without a connection component the lobby counts as offline, so the guarded steps fail towards
// their notices rather than going on.
bool SetupMultiplayer::Connected() const { return connectionCheck && connectionCheck->isConnected; }

void SetupMultiplayer::SetTitle(const std::string& title) { SetText(TitleLabel, title); }

// Back picks its row by this value, so a screen that forgets to set it would be left by the wrong
// handler. Taking an int keeps myState out of this class's header.
void SetupMultiplayer::SetBackState(int state) {
    if (backButton) backButton->state = static_cast<myState>(state);
}

// ---- Opening and the profile ---------------------------------------------------------------------

void SetupMultiplayer::Awake() { createdLevel_ = LevelName; }

// The object may have been switched off in the middle of any screen, so all of them are closed
// here before the first sequence starts. A working connection skips the probe and goes straight to
// the profile.
void SetupMultiplayer::OnEnable() {
    FullScreenAd = Ref<GameObject>(Find("Interstitial Ad"));
    // Whatever the last visit left open goes: every visit starts from the connection.
    isSearching = false;
    for (const Ref<GameObject>* screen :
         {&Prompt, &ProfileSetup, &MultiplayerMenu, &CreateMain, &SearchMainObj, &SearchPlayer, &EnemyMain,
          &CreateFailed, &EnemyDeatilsFailed, &SearchFailed, &StartsIn, &StartButton})
        fx::SetActive(*screen, false);
    ShowLabel(CountLabel, false);
    ShowChoices();
    if (Connected())
        StartProfileLoad();
    else
        StartSequence("OpenLobby", OpenLobby());
}

// Shows the connecting panel, waits, then asks the configured address. On success the panel stays
// up, because ProfileLoad takes it over and closes it; on failure it gives way to the prompt.
Sequence SetupMultiplayer::OpenLobby() {
    fx::SetActive(ConnectingObj, true);
    // Both ends are possible: 3 and 9 become Range(3, 10), which draws 3 to 9 seconds.
    co_await Wait(Seconds(3, 9));
    lobbyProbe_ = WebClient::Of(Engine::Current()).Get(url);
    co_await WaitUntil([this] { return lobbyProbe_.IsDone(); });
    // A single received byte is enough to count as online. Neither the status nor the content of
    // the answer is looked at.
    if (lobbyProbe_.BytesReceived() > 0) {
        StartProfileLoad();
    } else {
        fx::SetActive(ConnectingObj, false);
        fx::SetActive(Prompt, true);
    }
}

void SetupMultiplayer::StartProfileLoad() { StartSequence("ProfileLoad", ProfileLoad()); }

// The stored user name alone decides whether a profile exists. Without one the sequence ends at
// the form, and SaveProfile starts it again once the name is stored.
Sequence SetupMultiplayer::ProfileLoad() {
    if (!ProfileStore::HasKey(keys::kUsername)) {
        fx::SetActive(ConnectingObj, false);
        fx::SetActive(ProfileSetup, true);
        co_return;
    }
    fx::SetActive(ConnectingObj, true);
    SetText(ConnectingLabel, "Fetching Online Profile...");
    co_await Wait(Seconds(3, 6));
    fx::SetActive(ConnectingObj, false);
    OpenMainScreen();
}

// The checks run one after the other, so only the first missing field is asked for, and nothing is
// stored until both have passed. The restarted load then finds the user name and goes on to the
// main screen.
void SetupMultiplayer::SaveProfile() {
    if (Refuse(Username, "Please Enter Username")) return;
    if (Refuse(EmailID, "Please Enter Email ID")) return;
    ProfileStore::SetString(keys::kUsername, Holds(Username));
    ProfileStore::SetString(keys::kEmailID, Holds(EmailID));
    fx::SetActive(ProfileSetup, false);
    StartProfileLoad();
}

// The picture stays as it is when the car has no sprite name, when no lookup is set or when the
// lookup finds no image.
void SetupMultiplayer::ShowSprite(const Ref<Sprite>& sprite, int car) {
    const std::string* name = Entry(CarSpriteNames, car);
    if (sprite && name && SpriteByName)
        if (auto image = SpriteByName(*name)) sprite->image = image;
}

// Without a stored car index the card keeps its present texts and SelectedIndex its present value,
// 0 at first. The menu opens either way.
void SetupMultiplayer::OpenMainScreen() {
    if (ProfileStore::HasKey(keys::kSelectedIndex)) {
        SelectedIndex = ProfileStore::GetInt(keys::kSelectedIndex);
        ShowSprite(SelectedCar, SelectedIndex);
        const std::string* carName = Entry(CarNames, SelectedIndex);
        // The rating is stored per car, under the car's name followed by the kCarPR suffix. An
        // index outside the list gives 0 instead of a lookup under a broken key.
        CarPR = carName ? ProfileStore::GetInt(*carName + std::string(keys::kCarPR)) : 0;
        SetText(PRLabel, std::to_string(CarPR));
        ProfileName = ProfileStore::GetString(keys::kUsername);
        SetText(ProfileLabel, ProfileName);
        const std::string* display = Entry(CarDisplayNames, SelectedIndex);
        SetText(DisplayNameLabel, display ? *display : std::string());
    }
    fx::SetActive(SearchFailed, false);
    fx::SetActive(MultiplayerMenu, true);
}

// ---- Creating a game -----------------------------------------------------------------------------

void SetupMultiplayer::CreateMenu() {
    // LoadEnemyData may have left a joined lobby's scene in LevelName, so the created game's own
    // track is put back.
    LevelName = createdLevel_;
    fx::SetActive(CreateButton, false);
    fx::SetActive(FindButton, false);
    SetTitle("CREATE CUSTOM GAME");
    fx::SetActive(CreateMain, true);
    fx::SetActive(StartsIn, false);
    ShowLabel(CountLabel, false);
    SetBackState(static_cast<int>(myState::atCreateCustom));
}

// The order of the marks has to match the numbers the track buttons pass: 0, 1 and 2.
void SetupMultiplayer::SelectTrack(int choice) { fx::ShowOnlyMark({NightSelected, DaySelected, DragSelected}, choice); }

void SetupMultiplayer::NightTrack() {
    SelectTrack(0);
    isNight = true;
    LevelName = createdLevel_ = "NightTrack";
}

// Writes both names: LevelName for the race about to start, createdLevel_ so that the choice
// outlives a lobby joined in between.
void SetupMultiplayer::DayTrack() {
    SelectTrack(1);
    LevelName = createdLevel_ = "DayTrack";
}

void SetupMultiplayer::DragTrack() {
    SelectTrack(2);
    isDrag = true;
    // Draws 0 to 14. The five values from 10 up give "DragTrack", the five even ones below give
    // "Runway" and the five odd ones "Tunnel", so each scene has a third of the draws.
    int k = Random::Range(0, 15);
    LevelName = createdLevel_ = k >= 10 ? "DragTrack" : k % 2 == 0 ? "Runway" : "Tunnel";
}

// The server name is asked for before the connection is tested. Both refusals leave the create
// screen and its Back state untouched, so the player can try again at once.
void SetupMultiplayer::LoadServer() {
    if (Refuse(ServerName, "Please Enter Server Name")) return;
    if (!Connected()) {
        Notice(CreateFailed);
        return;
    }
    SetTitle("SERVER CREATED");
    fx::SetActive(CreateMain, false);
    fx::SetActive(SearchPlayer, true);
    StartSequence("LoadServerEnemy", LoadServerEnemy());
    SetBackState(static_cast<int>(myState::atServerCreated));
}

// Draws the opponent before the wait, so the card is ready when the search screen gives way. The
// server carries the player's own name here, while a found lobby carries the opponent's.
Sequence SetupMultiplayer::LoadServerEnemy() {
    PrepareEnemy();
    SetText(ServerLabel, ProfileStore::GetString(keys::kUsername));
    const std::string* display = Entry(CarDisplayNames, SelectedIndex);
    SetText(CarNameLabel, display ? *display : std::string());
    isSearching = true;
    co_await Wait(Seconds(5, 23));
    // StopSearching clears the flag, so a search that was called off never opens the opponent's
    // card.
    if (!isSearching) co_return;
    fx::SetActive(SearchPlayer, false);
    SetTitle("PLAYER JOINED");
    SetBackState(static_cast<int>(myState::atPlayerJoined));
    fx::SetActive(EnemyMain, true);
    LobbyAd();
    // The count is reset before the start button appears, because StartCountDown goes on from
    // whatever value it finds.
    totalCount = kCountFrom;
    co_await Wait(2.0f);
    fx::SetActive(StartButton, true);
}

// When offline the notice goes away by itself and the button stays, so the player can press it
// again. The connection is tested once more after the countdown.
void SetupMultiplayer::StartButtonClicked() {
    if (Connected())
        StartSequence("StartCountDown", StartCountDown());
    else
        Notice(EnemyDeatilsFailed);
}

// ---- Finding a lobby -----------------------------------------------------------------------------

void SetupMultiplayer::SearchMain() {
    if (!Connected()) {
        Notice(SearchFailed);
        return;
    }
    fx::SetActive(CreateButton, false);
    fx::SetActive(FindButton, false);
    SetTitle("FIND LOBBIES");
    SetBackState(static_cast<int>(myState::atFindLobbies));
    fx::SetActive(SearchMainObj, true);
    StartSequence("LoadEnemyData", LoadEnemyData());
}

// The counterpart of LoadServerEnemy for a found lobby: the countdown starts by itself, without a
// start button, and the track is drawn instead of chosen.
Sequence SetupMultiplayer::LoadEnemyData() {
    PrepareEnemy();
    // Must follow PrepareEnemy, which writes the drawn name into EnemyNameLabel. Read earlier, it
    // would show the previous opponent as the host.
    SetText(ServerLabel, EnemyNameLabel ? EnemyNameLabel->text : std::string());
    const std::string* carName = Entry(CarNames, SelectedIndex);
    SetText(CarNameLabel, carName ? *carName : std::string());
    isSearching = true;
    co_await Wait(Seconds(3, 12));
    if (!isSearching) co_return;
    fx::SetActive(SearchMainObj, false);
    SetTitle("LOBBY JOINED");
    SetBackState(static_cast<int>(myState::atLobbyJoined));
    fx::SetActive(EnemyMain, true);
    LobbyAd();
    totalCount = kCountFrom;
    co_await Wait(2.0f);
    if (!Connected()) {
        // Unlike a notice this panel has no timer. It stays until BackFromEnemyDetails closes it.
        fx::SetActive(EnemyDeatilsFailed, true);
        co_return;
    }
    // The countdown may start before the track is drawn, because StartRace reads LevelName only
    // after the count has run out.
    StartSequence("StartCountDown", StartCountDown());
    // Draws 0 to 24: 20 to 24 give "DragTrack", 0 to 9 split evenly between "NightTrack" and
    // "DayTrack", 10 to 19 between "Runway" and "Tunnel", so each has five values. createdLevel_
    // is left alone.
    int r = Random::Range(0, 25);
    if (r >= 20)
        LevelName = "DragTrack";
    else if (r < 10)
        LevelName = r % 2 == 0 ? "NightTrack" : "DayTrack";
    else
        LevelName = r % 2 == 0 ? "Runway" : "Tunnel";
}

// ---- The opponent, the ad and the countdown ------------------------------------------------------

void SetupMultiplayer::PrepareEnemy() {
    // The opponent drives the same car as the player, so SelectedIndex must be settled before this
    // runs.
    SelectedEnemy = SelectedIndex;
    const int* low = Entry(EnemyStockPR, SelectedIndex);
    const int* high = Entry(EnemyLeastPR, SelectedIndex);
    // A range with nothing in it (or none authored) gives its lower end rather than an undefined draw.
    int lo = low ? *low : 0;
    // The upper end is left out: 285 and 320 give ratings from 285 to 319. With no upper end, or
    // one not above the lower, the rating is the lower end itself.
    EnemyPR = high && *high > lo ? Random::Range(lo, *high) : lo;
    SetText(EnemyPRLabel, std::to_string(EnemyPR));
    if (!EnemyNames.empty())
        SetText(EnemyNameLabel, EnemyNames[static_cast<size_t>(Random::Range(0, static_cast<int>(EnemyNames.size())))]);
    ShowSprite(EnemyCarSprite, SelectedEnemy);
}

// Alternates between two ads through a stored flag: a missing or 0 flag sends "ShowBanner" and
// stores 1, the next visit sends "ShowKavorBanner" and stores 0. The flag turns even when no ad
// object was found.
void SetupMultiplayer::LobbyAd() {
    int shown = PlainPrefs::HasKey(keys::kMultiplayerAds) ? PlainPrefs::GetInt(keys::kMultiplayerAds) : 0;
    if (shown == 0) {
        if (FullScreenAd) FullScreenAd->SendMessage("ShowBanner");
        PlainPrefs::SetInt(keys::kMultiplayerAds, 1);
    } else if (shown == 1) {
        if (FullScreenAd) FullScreenAd->SendMessage("ShowKavorBanner");
        PlainPrefs::SetInt(keys::kMultiplayerAds, 0);
    }
}

// The caption blinks: the number shows for a second, goes, and the next one comes, 15 down to 1.
Sequence SetupMultiplayer::StartCountDown() {
    for (;;) {
        SetText(CountLabel, std::to_string(totalCount));
        fx::SetActive(StartButton, false);
        fx::SetActive(StartsIn, true);
        ShowLabel(CountLabel, true);
        co_await Wait(1.0f);
        // The guard keeps a count that is already 0 from going to -1, where the test for 0 below
        // would miss it. From 15 the loop makes fifteen one-second waits.
        if (totalCount > 0) --totalCount;
        SetText(CountLabel, std::to_string(totalCount));
        ShowLabel(CountLabel, false);
        if (totalCount == 0) break;
    }
    // The connection can drop during the count, so it is tested again before the scene changes.
    if (!Connected()) {
        fx::SetActive(EnemyDeatilsFailed, true);
        co_return;
    }
    StartRace();
}

// Everything the race needs goes into static fields, and all of it has to be written before
// LoadScene.
void SetupMultiplayer::StartRace() {
    GameManager::GameType = GameType;
    GameManager::RaceTitle = RaceTitle;
    GameManager::RaceDetail = RaceDetail;
    GameManager::myBonus = myBonus;
    GameManager::isGold = true;
    GameManager::GoldAmount = 2;
    GameManager::EnemyPR = EnemyPR;
    GameManager::isSeries = isSeries;
    // An online match is no story mission: the last mission's blueprint must not be paid again by
    // winning it, and its 2 gold are paid whether or not that mission was a replay.
    GameManager::RewardBluePrint = false;
    GameManager::AlreadyPlayed = false;
    CarActivator::PlayerIndex = SelectedIndex;
    CarActivator::EnemyIndex = SelectedEnemy;
    LoadLevel::LevelName = LevelName;
    LoadScene("Loading");
}

// The timer is started without a name, so StopSearching does not cut it short and the notice still
// goes away after the player backs out.
void SetupMultiplayer::Notice(const Ref<GameObject>& notice) {
    if (!notice) return;
    fx::SetActive(notice, true);
    StartSequence(HideLater(notice));
}

// Takes the reference by value, because the sequence outlives the call that started it and a
// borrowed argument could be gone after the wait.
Sequence SetupMultiplayer::HideLater(Ref<GameObject> notice) {
    co_await Wait(kNoticeSeconds);
    fx::SetActive(notice, false);
}

// ---- Backing out ---------------------------------------------------------------------------------

void SetupMultiplayer::ShowChoices() {
    fx::SetActive(CreateButton, true);
    fx::SetActive(FindButton, true);
    SetTitle("CREATE OR FIND MATCH");
}

// Shared by the three Back handlers that leave a search or an opponent's card. The names must
// match those given to StartSequence; a countdown left running would load the race after the
// player had backed out.
void SetupMultiplayer::StopSearching() {
    isSearching = false;
    StopSequence("LoadEnemyData");
    StopSequence("LoadServerEnemy");
    StopSequence("StartCountDown");
    ShowChoices();
}

void SetupMultiplayer::BackFromSearchServer() {
    StopSearching();
    fx::SetActive(SearchPlayer, false);
}

void SetupMultiplayer::BackFromSearch() {
    StopSearching();
    fx::SetActive(SearchMainObj, false);
}

// Serves both the created and the found game, since both end on the same opponent's card. Hiding a
// screen that is already off is harmless, so it need not know which one led here.
void SetupMultiplayer::BackFromEnemyDetails() {
    StopSearching();
    fx::SetActive(EnemyDeatilsFailed, false);
    fx::SetActive(SearchMainObj, false);
    fx::SetActive(EnemyMain, false);
}

// The create form has no sequence running, so there is nothing to stop. The chosen track stays in
// createdLevel_ for the next CreateMenu.
void SetupMultiplayer::BackToMain() {
    ShowChoices();
    fx::SetActive(CreateMain, false);
    ShowLabel(CountLabel, false);
    fx::SetActive(CreateFailed, false);
}

SL_REGISTER(SetupMultiplayer)
void SetupMultiplayer::Reflect(ClassInfo<SetupMultiplayer>& c) {
    using T = SetupMultiplayer;
    // The Back button sends the last four messages by these texts, so renaming one here means
    // changing its row in back_button.cpp too.
    c.Name("SetupMultiplayer")
        .Field("ConnectingObj", &T::ConnectingObj)
        .Field("ConnectingLabel", &T::ConnectingLabel)
        .Field("Prompt", &T::Prompt)
        .Field("ProfileSetup", &T::ProfileSetup)
        .Field("Username", &T::Username)
        .Field("EmailID", &T::EmailID)
        .Field("MultiplayerMenu", &T::MultiplayerMenu)
        .Field("url", &T::url)
        .Field("CarNames", &T::CarNames)
        .Field("CarDisplayNames", &T::CarDisplayNames)
        .Field("CarSpriteNames", &T::CarSpriteNames)
        .Field("SelectedCar", &T::SelectedCar)
        .Field("PRLabel", &T::PRLabel)
        .Field("ProfileLabel", &T::ProfileLabel)
        .Field("DisplayNameLabel", &T::DisplayNameLabel)
        .Field("CreateButton", &T::CreateButton)
        .Field("FindButton", &T::FindButton)
        .Field("TitleLabel", &T::TitleLabel)
        .Field("CreateMain", &T::CreateMain)
        .Field("ServerName", &T::ServerName)
        .Field("NightSelected", &T::NightSelected)
        .Field("DaySelected", &T::DaySelected)
        .Field("DragSelected", &T::DragSelected)
        .Field("SearchMainObj", &T::SearchMainObj)
        .Field("SearchPlayer", &T::SearchPlayer)
        .Field("EnemyMain", &T::EnemyMain)
        .Field("EnemyNameLabel", &T::EnemyNameLabel)
        .Field("EnemyPRLabel", &T::EnemyPRLabel)
        .Field("CarNameLabel", &T::CarNameLabel)
        .Field("ServerLabel", &T::ServerLabel)
        .Field("EnemyCarSprite", &T::EnemyCarSprite)
        .Field("EnemyStockPR", &T::EnemyStockPR)
        .Field("EnemyLeastPR", &T::EnemyLeastPR)
        .Field("EnemyNames", &T::EnemyNames)
        .Field("StartsIn", &T::StartsIn)
        .Field("CountLabel", &T::CountLabel)
        .Field("StartButton", &T::StartButton)
        .Field("connectionCheck", &T::connectionCheck)
        .Field("backButton", &T::backButton)
        .Field("CreateFailed", &T::CreateFailed)
        .Field("EnemyDeatilsFailed", &T::EnemyDeatilsFailed)
        .Field("SearchFailed", &T::SearchFailed)
        .Field("GameType", &T::GameType)
        .Field("myBonus", &T::myBonus)
        .Field("RaceTitle", &T::RaceTitle)
        .Field("RaceDetail", &T::RaceDetail)
        .Field("isSeries", &T::isSeries)
        .Field("LevelName", &T::LevelName)
        .Field("FullScreenAd", &T::FullScreenAd)
        .Field("SelectedIndex", &T::SelectedIndex)
        .Field("CarPR", &T::CarPR)
        .Field("ProfileName", &T::ProfileName)
        .Field("SelectedEnemy", &T::SelectedEnemy)
        .Field("EnemyPR", &T::EnemyPR)
        .Field("isSearching", &T::isSearching)
        .Field("totalCount", &T::totalCount)
        .Field("isNight", &T::isNight)
        .Field("isDrag", &T::isDrag)
        .Message("SaveProfile", &T::SaveProfile)
        .Message("CreateMenu", &T::CreateMenu)
        .Message("SearchMain", &T::SearchMain)
        .Message("LoadServer", &T::LoadServer)
        .Message("NightTrack", &T::NightTrack)
        .Message("DayTrack", &T::DayTrack)
        .Message("DragTrack", &T::DragTrack)
        .Message("StartButtonClicked", &T::StartButtonClicked)
        .Message("BackToMain", &T::BackToMain)
        .Message("BackFromSearchServer", &T::BackFromSearchServer)
        .Message("BackFromSearch", &T::BackFromSearch)
        .Message("BackFromEnemyDetails", &T::BackFromEnemyDetails);
}

}  // namespace sl
