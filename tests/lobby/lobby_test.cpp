/*
 * Tests the lobby's behaviour screen by screen: opening, the profile form, creating a game,
 * finding one, backing out, the ad and the connectivity indicator. Most tests start from
 * LobbyMain, which has already opened the lobby with a profile and a connection, and then call the
 * lobby's methods as its buttons would. Waits have random lengths, so a test first runs to just
 * before the shortest one, checks that nothing has happened, and then allows up to the longest.
 * Only the tests that use the loopback server wait in real time.
 */
#include "core/car_activator.h"
#include "core/load_level.h"
#include "core/race_setup.h"
#include "menus/back_button.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"

#include "lobby_fixture.h"
#include <gtest/gtest.h>

#include <map>

namespace sl::test {
namespace {

// Gives an empty string for a label that is not set, so a missing label fails a comparison instead
// of crashing the test.
std::string Text(const Ref<Label>& l) { return l ? l->text : std::string(); }

// ---- Opening -------------------------------------------------------------------------------------

TEST_F(LobbyTest, ConnectedWithAProfileFetchesItForThreeToSixSecondsWithoutTouchingTheNetwork) {
    ProfileStore::SetString("Username", "Kai");
    SetConnected(true);
    Open();
    EXPECT_TRUE(Active(lobby->ConnectingObj));
    EXPECT_EQ(Text(lobby->ConnectingLabel), "Fetching Online Profile...");
    // Just under the shortest fetch of 3 seconds. The 3.2 seconds allowed next bring the total to
    // 6.1, just over the longest.
    Run(2.9f);
    EXPECT_FALSE(Active(lobby->MultiplayerMenu));
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->MultiplayerMenu); }, 3.2f));
    EXPECT_FALSE(Active(lobby->ConnectingObj));
    EXPECT_EQ(Text(lobby->ProfileLabel), "Kai");
    EXPECT_EQ(Text(lobby->PRLabel), "180");
    EXPECT_EQ(Text(lobby->DisplayNameLabel), "Zephra ZR3");
    EXPECT_EQ(Text(lobby->TitleLabel), "CREATE OR FIND MATCH");
    // The indicator already reports a connection, so the lobby has no reason to send its own
    // probe.
    EXPECT_TRUE(server.Requests().empty());
}

// One way the lobby can open while the indicator reports no connection: what the probe will meet,
// whether a profile exists, and the one screen that should follow.
struct OpeningCase {
    const char* name;
    const char* path;  // what the lobby's own probe fetches; "refused": nothing listens
    bool profile;      // "Username" stored
    const char* opens;
};

class LobbyOpening : public LobbyTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(LobbyOpening, NotConnectedItProbesOnceAfterTheConnectingWaitAndGoesOnOrStops) {
    const OpeningCase& c = GetParam();
    if (c.profile) ProfileStore::SetString("Username", "Kai");
    // Has to be set before Open(). The std::string makes this a comparison of text; two char
    // pointers would compare addresses.
    lobby->url = std::string(c.path) == "refused" ? LoopbackHttpServer::RefusedUrl() : server.Url(c.path);
    Open();
    EXPECT_TRUE(Active(lobby->ConnectingObj));
    Run(2.9f);  // the wait before the probe is at least 3 seconds
    EXPECT_TRUE(server.Requests().empty());
    // Any of the three possible outcomes ends the wait, so a wrong one fails at the checks below
    // instead of running into the time limit.
    auto opened = [&] {
        for (const Ref<GameObject>* s : {&lobby->Prompt, &lobby->ProfileSetup, &lobby->MultiplayerMenu})
            if (Active(*s)) return true;
        return false;
    };
    // The reply travels over a real socket, so game time alone cannot say when it arrives.
    ASSERT_TRUE(RunUntilReal(opened));
    const std::string opens = c.opens;
    EXPECT_EQ(Active(lobby->Prompt), opens == "Prompt");
    EXPECT_EQ(Active(lobby->ProfileSetup), opens == "ProfileSetup");
    EXPECT_EQ(Active(lobby->MultiplayerMenu), opens == "MultiplayerMenu");
    EXPECT_FALSE(Active(lobby->ConnectingObj));
}

// Only a page with content counts as a connection. An empty page, a refused connection and an
// error status each end at the prompt, with or without a stored profile.
INSTANTIATE_TEST_SUITE_P(Probe, LobbyOpening,
                         ::testing::Values(OpeningCase{"ContentNoProfile", "/content", false, "ProfileSetup"},
                                           OpeningCase{"ContentWithProfile", "/content", true, "MultiplayerMenu"},
                                           OpeningCase{"Empty", "/empty", true, "Prompt"},
                                           OpeningCase{"Refused", "refused", true, "Prompt"},
                                           OpeningCase{"ErrorStatus", "/missing", false, "Prompt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The profile form ----------------------------------------------------------------------------

struct FormCase {
    const char* name;
    const char* username;
    const char* email;
    const char* usernameShows;  // the field's request, or "" when it is accepted
    const char* emailShows;
    bool saved;
};

class ProfileForm : public LobbyTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ProfileForm, RefusesAnEmptyFieldItsHintOrItsOwnRequest) {
    const FormCase& c = GetParam();
    SetConnected(true);
    Open();
    // Shown without any wait: with a connection and no profile there is nothing to fetch.
    ASSERT_TRUE(Active(lobby->ProfileSetup));
    lobby->Username->text = c.username;
    lobby->EmailID->text = c.email;
    lobby->SaveProfile();
    // An empty expectation skips the check; it does not require the placeholder to be empty.
    if (*c.usernameShows) {
        EXPECT_EQ(lobby->Username->text, "");
        EXPECT_EQ(lobby->Username->placeholder, c.usernameShows);
    }
    if (*c.emailShows) {
        EXPECT_EQ(lobby->EmailID->placeholder, c.emailShows);
    }
    EXPECT_EQ(ProfileStore::HasKey("Username"), c.saved);
    EXPECT_EQ(Active(lobby->ProfileSetup), !c.saved);
    // The checks below concern the stored profile, which a refused form does not have.
    if (!c.saved) return;
    EXPECT_EQ(ProfileStore::GetString("Username"), c.username);
    EXPECT_EQ(ProfileStore::GetString("EmailID"), c.email);
    EXPECT_TRUE(RunUntil([&] { return Active(lobby->MultiplayerMenu); }, 6.1f));
}

// The hint and the request are refused as input because either text can end up in the field
// without the player having typed anything.
INSTANTIATE_TEST_SUITE_P(
    Checks, ProfileForm,
    ::testing::Values(FormCase{"Saved", "Kai", "kai@example.org", "", "", true},
                      FormCase{"EmptyName", "", "kai@example.org", "Please Enter Username", "", false},
                      FormCase{"HintName", "Tap here to Type", "kai@example.org", "Please Enter Username", "", false},
                      FormCase{"RequestAsName", "Please Enter Username", "k@x", "Please Enter Username", "", false},
                      FormCase{"EmptyEmail", "Kai", "", "", "Please Enter Email ID", false},
                      FormCase{"HintEmail", "Kai", "Tap here to Type", "", "Please Enter Email ID", false},
                      FormCase{"RequestAsEmail", "Kai", "Please Enter Email ID", "", "Please Enter Email ID", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Creating a game -----------------------------------------------------------------------------

class LobbyMain : public LobbyTest {
protected:
    // Brings the lobby to its main screen. EXPECT is used because a fatal ASSERT cannot return
    // from a constructor; a failure here is recorded and the test body still runs.
    LobbyMain() {
        ProfileStore::SetString("Username", "Kai");
        SetConnected(true);
        Open();
        EXPECT_TRUE(RunUntil([&] { return Active(lobby->MultiplayerMenu); }, 6.1f));
    }
};

TEST_F(LobbyMain, LoadServerRefusesAServerNameThatIsNotOne) {
    lobby->CreateMenu();
    EXPECT_EQ(Text(lobby->TitleLabel), "CREATE CUSTOM GAME");
    EXPECT_EQ(back->state, myState::atCreateCustom);
    EXPECT_FALSE(Active(lobby->CreateButton));
    // Nothing typed, the field's hint, and the request that a refusal itself puts up.
    for (const char* name : {"", "Tap here to Type", "Please Enter Server Name"}) {
        lobby->ServerName->text = name;
        lobby->LoadServer();
        EXPECT_EQ(lobby->ServerName->placeholder, "Please Enter Server Name") << name;
        EXPECT_TRUE(Active(lobby->CreateMain)) << name;
        EXPECT_FALSE(Active(lobby->SearchPlayer)) << name;
    }
}

TEST_F(LobbyMain, WithoutAConnectionCreatingShowsItsNoticeForOneAndAHalfSeconds) {
    lobby->CreateMenu();
    lobby->ServerName->text = "Quay Night";
    // Dropped only now, as the lobby needed the connection to get this far.
    SetConnected(false);
    lobby->LoadServer();
    EXPECT_TRUE(Active(lobby->CreateFailed));
    EXPECT_TRUE(Active(lobby->CreateMain));
    // With the 0.2 seconds below this makes 1.6, one check on either side of the notice's 1.5
    // seconds.
    Run(1.4f);
    EXPECT_TRUE(Active(lobby->CreateFailed));
    Run(0.2f);
    EXPECT_FALSE(Active(lobby->CreateFailed));
    EXPECT_FALSE(Active(lobby->SearchPlayer));
}

TEST_F(LobbyMain, ACreatedGameWaitsForAPlayerCountsDownFromFifteenAndLoadsTheChosenTrack) {
    // Left by a story mission won before and paying a blueprint.
    GameManager::AlreadyPlayed = true;
    // Set so that the checks at the end prove that starting a match clears it; from false they
    // would prove nothing.
    GameManager::RewardBluePrint = true;
    lobby->CreateMenu();
    lobby->DayTrack();
    EXPECT_TRUE(Active(lobby->DaySelected));
    EXPECT_FALSE(Active(lobby->NightSelected));
    lobby->ServerName->text = "Quay Night";
    lobby->LoadServer();
    EXPECT_EQ(Text(lobby->TitleLabel), "SERVER CREATED");
    EXPECT_EQ(back->state, myState::atServerCreated);
    EXPECT_TRUE(Active(lobby->SearchPlayer));
    // Shows the player's profile name, not the "Quay Night" typed as the server name.
    EXPECT_EQ(Text(lobby->ServerLabel), "Kai");
    EXPECT_EQ(Text(lobby->CarNameLabel), "Zephra ZR3");
    EXPECT_TRUE(lobby->isSearching);
    Run(4.9f);  // at least 5 seconds before anyone joins
    EXPECT_FALSE(Active(lobby->EnemyMain));
    // Together with the 4.9 seconds above this allows 23.1 seconds for a player to join.
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->EnemyMain); }, 18.2f));
    EXPECT_EQ(Text(lobby->TitleLabel), "PLAYER JOINED");
    EXPECT_EQ(back->state, myState::atPlayerJoined);
    EXPECT_FALSE(Active(lobby->SearchPlayer));
    // The opponent drives the player's car, rated inside that car's range.
    EXPECT_EQ(lobby->SelectedEnemy, 0);
    EXPECT_GE(lobby->EnemyPR, 170);
    EXPECT_LT(lobby->EnemyPR, 190);
    EXPECT_EQ(Text(lobby->EnemyPRLabel), std::to_string(lobby->EnemyPR));
    EXPECT_FALSE(Active(lobby->StartButton));
    // The start button is held back for about two seconds after the player joins.
    Run(2.05f);
    ASSERT_TRUE(Active(lobby->StartButton));

    // Copied now because loading the scene destroys the lobby, and `lobby` must not be used after
    // that.
    const int enemyPR = lobby->EnemyPR;
    lobby->StartButtonClicked();
    EXPECT_EQ(Text(lobby->CountLabel), "15");
    EXPECT_TRUE(Active(lobby->StartsIn));
    EXPECT_FALSE(Active(lobby->StartButton));
    // Fourteen full seconds have been counted off, leaving 1. No scene was loaded by this test, so
    // the active name is still empty; at 15.1 seconds the loading scene takes over.
    Run(14.9f);
    EXPECT_EQ(ActiveSceneName(), "");
    EXPECT_EQ(lobby->totalCount, 1);
    Run(0.2f);
    EXPECT_EQ(ActiveSceneName(), "Loading");  // the garage's objects, the lobby too, are gone
    // From here only static fields are read, as they are what carries the match into the next
    // scene.
    EXPECT_EQ(GameManager::GameType, "Multiplayer");
    EXPECT_EQ(GameManager::RaceTitle, "ONLINE MATCH");
    EXPECT_EQ(GameManager::RaceDetail, "Beat The Other Driver");
    EXPECT_EQ(GameManager::myBonus, 1500);
    EXPECT_TRUE(GameManager::isGold);
    EXPECT_EQ(GameManager::GoldAmount, 2);
    EXPECT_EQ(GameManager::EnemyPR, enemyPR);
    EXPECT_FALSE(GameManager::isSeries);
    EXPECT_FALSE(GameManager::AlreadyPlayed) << "the match's gold is paid";
    EXPECT_FALSE(GameManager::RewardBluePrint) << "no blueprint for an online win";
    EXPECT_EQ(CarActivator::PlayerIndex, 0);
    EXPECT_EQ(CarActivator::EnemyIndex, 0);
    EXPECT_EQ(LoadLevel::LevelName, "DayTrack");
}

TEST_F(LobbyMain, TheStartButtonWithoutAConnectionShowsTheFailureInsteadOfCounting) {
    lobby->CreateMenu();
    lobby->ServerName->text = "Quay Night";
    lobby->LoadServer();
    // Up to about 23 seconds for a player and two more for the button.
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->StartButton); }, 26));
    SetConnected(false);
    lobby->StartButtonClicked();
    EXPECT_TRUE(Active(lobby->EnemyDeatilsFailed));
    Run(1.6f);
    EXPECT_FALSE(Active(lobby->EnemyDeatilsFailed));
    EXPECT_FALSE(Active(lobby->StartsIn));
}

// A lost connection does not stop a running countdown; it is noticed when the count ends. Unlike
// the other notices, this failure is still up afterwards.
TEST_F(LobbyMain, ACountdownThatEndsOfflineLeavesTheFailureUpAndLoadsNothing) {
    lobby->SearchMain();
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->StartsIn); }, 15));
    SetConnected(false);
    // One second beyond the full count of 15.
    Run(16);
    EXPECT_TRUE(Active(lobby->EnemyDeatilsFailed));
    EXPECT_EQ(ActiveSceneName(), "");
}

// The exact counts add up to 15000 and hold only for the fixed seed and the draws already made
// while LobbyMain opened the lobby. A new random draw on that way changes them without the split
// being wrong; each should stay near 5000.
TEST_F(LobbyMain, DragGamesDrawEachOfTheThreeStripsAThirdOfTheTime) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 15000; ++i) {
        lobby->DragTrack();
        ++seen[lobby->LevelName];
    }
    EXPECT_TRUE(lobby->isDrag);
    EXPECT_TRUE(Active(lobby->DragSelected));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen["Runway"], 4979);
    EXPECT_EQ(seen["Tunnel"], 5034);
    EXPECT_EQ(seen["DragTrack"], 4987);
}

// ---- Finding a lobby -----------------------------------------------------------------------------

TEST_F(LobbyMain, WithoutAConnectionFindingShowsItsNoticeAndStaysOnTheMainScreen) {
    // Set after the lobby has opened, so the refusal comes from the search and not from the
    // opening.
    SetConnected(false);
    lobby->SearchMain();
    EXPECT_TRUE(Active(lobby->SearchFailed));
    EXPECT_FALSE(Active(lobby->SearchMainObj));
    EXPECT_TRUE(Active(lobby->CreateButton));
    Run(1.6f);
    EXPECT_FALSE(Active(lobby->SearchFailed));
}

TEST_F(LobbyMain, AJoinedLobbyCountsDownByItselfIntoOneOfFiveScenes) {
    lobby->SearchMain();
    EXPECT_EQ(Text(lobby->TitleLabel), "FIND LOBBIES");
    EXPECT_EQ(back->state, myState::atFindLobbies);
    EXPECT_TRUE(Active(lobby->SearchMainObj));
    EXPECT_EQ(Text(lobby->CarNameLabel), "ZR3");  // the car's key prefix on this path
    // In a joined lobby the server carries the opponent's name; in a created one it carries the
    // player's.
    EXPECT_EQ(Text(lobby->ServerLabel), Text(lobby->EnemyNameLabel));
    Run(2.9f);
    EXPECT_FALSE(Active(lobby->EnemyMain));
    // Makes 12.1 seconds in all, just past the longest search.
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->EnemyMain); }, 9.2f));
    EXPECT_EQ(Text(lobby->TitleLabel), "LOBBY JOINED");
    EXPECT_EQ(back->state, myState::atLobbyJoined);
    // No start button is pressed on this path: the countdown begins by itself within about two
    // seconds.
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->StartsIn); }, 2.1f));
    // A copy, since the lobby is gone once the loading scene is active.
    const std::string scene = lobby->LevelName;
    EXPECT_TRUE(scene == "NightTrack" || scene == "DayTrack" || scene == "Runway" || scene == "Tunnel" ||
                scene == "DragTrack")
        << scene;
    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == "Loading"; }, 15.2f));
    EXPECT_EQ(LoadLevel::LevelName, scene);
}

// ---- Backing out ---------------------------------------------------------------------------------

TEST_F(LobbyMain, BackingOutOfTheSearchStopsItSoNoLobbyIsJoined) {
    lobby->SearchMain();
    Run(1);
    // Sent by name, so the handler has to be registered under exactly this string.
    lobby->gameObject()->SendMessage("BackFromSearch");
    EXPECT_FALSE(lobby->isSearching);
    EXPECT_FALSE(Active(lobby->SearchMainObj));
    EXPECT_TRUE(Active(lobby->CreateButton));
    EXPECT_TRUE(Active(lobby->FindButton));
    EXPECT_EQ(Text(lobby->TitleLabel), "CREATE OR FIND MATCH");
    // Well past the longest search of about 12 seconds, so a search that had only been hidden
    // would have joined by now.
    Run(20);
    EXPECT_FALSE(Active(lobby->EnemyMain));
    EXPECT_EQ(Text(lobby->TitleLabel), "CREATE OR FIND MATCH");
    // The ad belongs to joining a lobby, and an abandoned search never gets that far.
    EXPECT_TRUE(ads->messages.empty());
}

TEST_F(LobbyMain, BackingOutOfAWaitingServerStopsTheWait) {
    lobby->CreateMenu();
    lobby->ServerName->text = "Quay Night";
    lobby->LoadServer();
    lobby->gameObject()->SendMessage("BackFromSearchServer");
    EXPECT_FALSE(Active(lobby->SearchPlayer));
    // Longer than the 23 seconds a player can take to join.
    Run(25);
    EXPECT_FALSE(Active(lobby->EnemyMain));
}

TEST_F(LobbyMain, BackingOutOfTheCountdownStopsItAndNothingLoads) {
    lobby->SearchMain();
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->StartsIn); }, 15));
    // Lets the count get under way, so that a running countdown is stopped and not one about to
    // start.
    Run(3);
    lobby->gameObject()->SendMessage("BackFromEnemyDetails");
    EXPECT_FALSE(Active(lobby->EnemyMain));
    EXPECT_FALSE(Active(lobby->SearchMainObj));
    // More than the whole count, so a countdown still running would have loaded the scene.
    Run(16);
    EXPECT_EQ(ActiveSceneName(), "");
}

TEST_F(LobbyMain, AJoinedLobbysDrawnSceneDoesNotBecomeTheNextCreatedGamesTrack) {
    lobby->CreateMenu();
    // The player's own choice, which has to survive the scene drawn for the joined lobby in
    // between.
    lobby->DayTrack();
    lobby->gameObject()->SendMessage("BackToMain");
    lobby->SearchMain();
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->StartsIn); }, 15));
    ASSERT_EQ(lobby->LevelName, "NightTrack");  // the scene seed 1 draws for the joined lobby
    lobby->gameObject()->SendMessage("BackFromEnemyDetails");
    lobby->CreateMenu();
    // The joined lobby drew a different track, which shows that the choice was restored and did
    // not merely match by chance.
    EXPECT_EQ(lobby->LevelName, "DayTrack");
    EXPECT_TRUE(Active(lobby->DaySelected));
}

TEST_F(LobbyMain, BackToMainLeavesTheCreateScreen) {
    lobby->CreateMenu();
    lobby->ServerName->text = "Quay Night";
    // Going offline makes LoadServer put up its notice. Back is sent at once, so the notice has to
    // be hidden by leaving and not by its own timer.
    SetConnected(false);
    lobby->LoadServer();
    lobby->gameObject()->SendMessage("BackToMain");
    EXPECT_FALSE(Active(lobby->CreateMain));
    EXPECT_FALSE(Active(lobby->CreateFailed));
    EXPECT_TRUE(Active(lobby->CreateButton));
    EXPECT_EQ(Text(lobby->TitleLabel), "CREATE OR FIND MATCH");
}

// ---- The lobby ad --------------------------------------------------------------------------------

struct AdCase {
    const char* name;
    int stored;  // -1: absent
    const char* sent;
    int after;
};

class LobbyAd : public LobbyTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(LobbyAd, AlternatesTheTwoAdsAndLeavesAnyOtherValueAlone) {
    const AdCase& c = GetParam();
    // The absent case leaves the key unwritten, to show that a missing value behaves like 0.
    if (c.stored >= 0) PlainPrefs::SetInt("MultiplayerAds", c.stored);
    ProfileStore::SetString("Username", "Kai");
    SetConnected(true);
    Open();
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->MultiplayerMenu); }, 6.1f));
    lobby->SearchMain();
    ASSERT_TRUE(RunUntil([&] { return Active(lobby->EnemyMain); }, 12.1f));
    // Compares the whole list, so a second message would fail as well. The first character tells
    // an expected message from the empty string that stands for none.
    EXPECT_EQ(ads->messages, *c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
    EXPECT_EQ(PlainPrefs::GetInt("MultiplayerAds"), c.after);
}

// 0 shows one ad and becomes 1, 1 shows the other and becomes 0, and 7 shows nothing and stays 7.
INSTANTIATE_TEST_SUITE_P(Values, LobbyAd,
                         ::testing::Values(AdCase{"Absent", -1, "ShowBanner", 1}, AdCase{"Zero", 0, "ShowBanner", 1},
                                           AdCase{"One", 1, "ShowKavorBanner", 0}, AdCase{"Other", 7, "", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The indicator -------------------------------------------------------------------------------

TEST_F(LobbyTest, TheIndicatorFollowsTheProbeAndRetriesEveryThreeSeconds) {
    EXPECT_FALSE(check->isConnected);  // before any answer
    // Starts the probing that the fixture had switched off.
    check->SetEnabled(true);
    ASSERT_TRUE(RunUntilReal([&] { return check->isConnected; }));
    EXPECT_EQ(Text(check->ConnectedLabel), "Connected");
    EXPECT_EQ(check->ConenctedSprite->color, check->ConnectedColor);
    // Counted once the answer is in, so that any later request belongs to the next probe.
    size_t asked = server.Requests().size();
    check->url = server.Url("/empty");
    // The next probe goes out three seconds after the last answer, and an empty page is no connection.
    Run(2.9f);
    // An unchanged count shows that no probe went out early; the wait below then steps past the
    // three seconds and on to the empty page's answer.
    EXPECT_EQ(server.Requests().size(), asked);
    ASSERT_TRUE(RunUntilReal([&] { return !check->isConnected; }));
    EXPECT_EQ(Text(check->ConnectedLabel), "Not Connected");
    EXPECT_EQ(check->ConenctedSprite->color, check->DisconnectedColor);
}

}  // namespace
}  // namespace sl::test
