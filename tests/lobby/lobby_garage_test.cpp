/*
 * Plays the lobby inside the real Garage scene, tapping its buttons by path instead of calling the
 * component. SetUp prepares a player who owns one car, loads the scene, redirects both connection
 * probes to the loopback server and opens the lobby from the main menu. The tests then follow a
 * whole match from profile to loading screen, and the way back out of a search. Waits for the
 * server are bounded in real time, waits for the lobby's own timers in game time.
 */
#include "core/car_activator.h"
#include "core/load_level.h"
#include "core/race_setup.h"
#include "lobby/check_connection.h"
#include "lobby/setup_multiplayer.h"
#include "menus/back_button.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/text_input.h"

#include "support/game_harness.h"
#include "support/loopback_http_server.h"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sl::test {
namespace {

// The real garage's lobby, its probe pointed at the loopback server: a new player's way from the
// main menu through the profile and a created game into the online race, and Back out of a search.
class LobbyInGarage : public GameTest {
protected:
    // The lobby's place in the scene; the helpers below append a relative path to it.
    static constexpr const char* kLobby = "path:GarageCanvas/MultiplayerSetup";

    // Each step relies on the one before: the profile has to be written before the scene reads it,
    // and the probe addresses replaced before the tap that opens the lobby. A scene that fails to
    // load ends the test here, ahead of the lookups that would dereference null.
    void SetUp() override {
        ProfileStore::SetString("FirstRun", "Done");
        ProfileStore::SetString("ZR3", "Unlocked");
        ProfileStore::SetString("ZR3Build", "Built");
        ProfileStore::SetInt("ZR3CarPR", 180);
        ASSERT_TRUE(LoadScene("Garage"));
        Run(0.5f);
        // The timed reward greets a first visit; put it away.
        if (GameObject* close = Find("path:RewardScreens/RewardMenu/Card/CloseButton");
            close && close->ActiveInHierarchy())
            Tap(close);
        Run(0.3f);
        Find("path:GarageCanvas/MultiplayerMain/Card/ConnectionIndicator")->GetComponent<CheckConnection>()->url =
            server.Url("/content");
        lobby = Find(kLobby)->GetComponent<SetupMultiplayer>();
        lobby->url = server.Url("/content");
        back = Find("name:BackButton")->GetComponent<BackButton>();
        Tap("path:GarageCanvas/MainMenu/MultiplayerButton");
        Run(0.5f);
    }

    // True only when the object exists and its parents are active too, so a button on a closed
    // screen does not count as shown.
    bool Shown(const std::string& path) const {
        GameObject* o = Find(std::string(kLobby) + "/" + path);
        return o && o->ActiveInHierarchy();
    }
    void TapIn(const std::string& path) { Tap(std::string(kLobby) + "/" + path); }
    // Frames until `path` shows; the probe answers in real time, so this is bounded in real time.
    bool RunUntilShown(const std::string& path) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Shown(path)) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Sets the field's text directly instead of simulating key presses. The field has to exist, as
    // the lookup is not checked.
    void Type(const std::string& field, const std::string& text) {
        Find(std::string(kLobby) + "/" + field)->GetComponent<TextInput>()->text = text;
    }

    LoopbackHttpServer server;
    SetupMultiplayer* lobby = nullptr;
    BackButton* back = nullptr;
};

TEST_F(LobbyInGarage, ANewPlayerMakesAProfileCreatesAGameAndRacesIt) {
    EXPECT_TRUE(Shown("ConnectingObj"));
    ASSERT_TRUE(RunUntilShown("ProfileSetup"));
    TapIn("ProfileSetup/SaveButton");
    EXPECT_TRUE(Shown("ProfileSetup"));  // nothing typed yet
    Type("ProfileSetup/Username", "Kai Mercer");
    Type("ProfileSetup/EmailID", "kai@example.org");
    TapIn("ProfileSetup/SaveButton");
    EXPECT_EQ(ProfileStore::GetString("Username"), "Kai Mercer");
    // Saving is followed by a profile fetch of up to six seconds; the limit leaves half a second
    // to spare.
    ASSERT_TRUE(RunUntil([&] { return Shown("MultiplayerMenu/CreateButton"); }, 6.5f));
    EXPECT_EQ(Field("path:GarageCanvas/MultiplayerMain/Card/Title", "Label.text").AsString(), "CREATE OR FIND MATCH");

    TapIn("MultiplayerMenu/CreateButton");
    EXPECT_EQ(back->state, myState::atCreateCustom);
    Type("MultiplayerMenu/CreateMain/ServerName", "Quay Night");
    TapIn("MultiplayerMenu/CreateMain/DayButton");
    TapIn("MultiplayerMenu/CreateMain/CreateServerButton");
    EXPECT_TRUE(Shown("MultiplayerMenu/SearchPlayer"));
    // Covers the longest wait for a player, about 23 seconds, and the two seconds before the start
    // button appears.
    ASSERT_TRUE(RunUntil([&] { return Shown("MultiplayerMenu/EnemyMain/StartButton"); }, 26));
    EXPECT_EQ(back->state, myState::atPlayerJoined);
    TapIn("MultiplayerMenu/EnemyMain/StartButton");
    // The countdown runs for 15 seconds before the scene changes.
    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == "Loading"; }, 15.5f));
    EXPECT_EQ(GameManager::GameType, "Multiplayer");
    EXPECT_EQ(GameManager::GoldAmount, 2);
    EXPECT_TRUE(GameManager::isGold);
    // Follows from the DayButton tap above.
    EXPECT_EQ(LoadLevel::LevelName, "DayTrack");
    EXPECT_EQ(CarActivator::PlayerIndex, 0);
    EXPECT_EQ(CarActivator::EnemyIndex, 0);
}

TEST_F(LobbyInGarage, BackFromASearchReturnsToTheLobbysMainScreenAndThenToTheMenu) {
    // The lobby is already open by now, but it is still in its connecting wait and looks for a
    // profile only afterwards, so this name takes it past the form.
    ProfileStore::SetString("Username", "Kai");
    ASSERT_TRUE(RunUntilShown("MultiplayerMenu/FindButton"));
    // The indicator probes separately from the lobby and may answer later. A search begun before
    // it reports a connection would be refused.
    ASSERT_TRUE(RunUntil([&] { return lobby->connectionCheck->isConnected; }, 5));
    TapIn("MultiplayerMenu/FindButton");
    EXPECT_TRUE(Shown("MultiplayerMenu/SearchMainObj"));
    EXPECT_EQ(back->state, myState::atFindLobbies);
    Tap("path:GarageCanvas/TopBar/BackButton");
    EXPECT_EQ(back->state, myState::atMultiplayerMain);
    EXPECT_FALSE(Shown("MultiplayerMenu/SearchMainObj"));
    EXPECT_TRUE(Shown("MultiplayerMenu/FindButton"));
    // Outlasts the longest search, about 12 seconds, so an abandoned search that was still running
    // would have opened the opponent's screen.
    Run(13);
    EXPECT_FALSE(Shown("MultiplayerMenu/EnemyMain"));
    // The same button now leaves the lobby, because the first press put the state back to the
    // lobby's main screen.
    Tap("path:GarageCanvas/TopBar/BackButton");
    Run(0.6f);
    EXPECT_EQ(back->state, myState::atMain);
    EXPECT_TRUE(Find("path:GarageCanvas/MainMenu")->ActiveSelf());
    EXPECT_FALSE(Find(kLobby)->ActiveSelf());
}

}  // namespace
}  // namespace sl::test
