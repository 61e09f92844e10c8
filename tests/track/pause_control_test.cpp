/*
 * Checks the pause menu in a minimal registered scene by pressing its buttons or sending keys and
 * then reading the time scale, the audio pause, the stored ad turn and the messages an ad probe
 * received. Load brings up the scene, whose builder leaves its handles in gBuilt and gTimer, so a
 * test must call it before using either. Static state such as the game type and the time scale
 * outlives a scene and is put back around each test.
 */
#include "track/pause_control.h"

#include "career/reward_timer.h"
#include "core/load_level.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "track/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {

// Stands in for the ad object: records the messages it is sent.
class PauseAdProbe : public Component {
    SL_COMPONENT(PauseAdProbe)
public:
    // Kept in the order of arrival. Each load of the scene creates a new probe, so the list starts
    // empty again.
    std::vector<std::string> got;
    void LoadAd() { got.push_back("LoadAd"); }
    void ShowBanner() { got.push_back("ShowBanner"); }
    void ShowKavorBanner() { got.push_back("ShowKavorBanner"); }
    // The messages other than the loads.
    std::vector<std::string> Shows() const {
        // Preloads are left out so that the tests of whose turn it is do not depend on when the
        // next ad is loaded.
        std::vector<std::string> out;
        for (const auto& m : got)
            if (m != "LoadAd") out.push_back(m);
        return out;
    }
};
SL_REGISTER(PauseAdProbe)
void PauseAdProbe::Reflect(ClassInfo<PauseAdProbe>& c) {
    // The strings bind messages to methods and must match the names the pause code sends, or the
    // probe records nothing.
    c.Name("PauseAdProbe")
        .Message("LoadAd", &PauseAdProbe::LoadAd)
        .Message("ShowBanner", &PauseAdProbe::ShowBanner)
        .Message("ShowKavorBanner", &PauseAdProbe::ShowKavorBanner);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The scene builder is a plain function without access to the fixture, so it hands out its objects
// through these globals. They belong to the scene loaded last, and another load overwrites them.
PauseMenu gBuilt;
RewardTimer* gTimer = nullptr;

// A race scene with nothing but the pause menu, the ad object and the timed reward's bar.
void BuildPauseFixture() {
    // Load finds the probe again by this name.
    GameObject* ads = GameObject::Create("Interstitial Ad");
    ads->AddComponent<PauseAdProbe>();
    GameObject* system = GameObject::Create("RewardSystem");
    gTimer = system->AddComponent<RewardTimer>();
    GameObject* bar = GameObject::Create("RaceBottomBar");
    gTimer->RaceBottomBase = Ref<GameObject>(bar);
    GameObject* canvas = GameObject::Create("Canvas");
    gBuilt = BuildPauseMenu(GameObject::Create("Hud", canvas), canvas);
}
// Registers the builder during static initialisation, so the scene can be loaded by name. The
// restart test expects the same name as its target.
SceneRegistrar gPauseFixture("PauseFixture", &BuildPauseFixture);

class PauseControlTest : public ::testing::Test {
protected:
    // A test may end with the menu open, time stopped and sound paused, so the static state is
    // reset here as well as in TearDown.
    void SetUp() override {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
        Time::timeScale = 1;
        Input::Reset();
        AudioListener::SetPause(false);
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
    }
    void TearDown() override {
        // The engine holds pointers to these two members, which are destroyed before it because
        // they are declared after it. They are taken out while they still exist.
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        Time::timeScale = 1;
        AudioListener::SetPause(false);
        ResetRaceSetup();
    }
    void Load() {
        // ASSERT_TRUE returns only from Load, not from the test that called it, so a failed load
        // is reported but the test goes on.
        ASSERT_TRUE(engine.LoadSceneNow("PauseFixture"));
        engine.Frame(kFrame);
        ads = Find("Interstitial Ad")->GetComponent<PauseAdProbe>();
    }
    // Clicks the component directly, past focus and input. What the keyboard can reach has to be
    // tested with Key.
    void Press(GameObject* button) { button->GetComponent<Button>()->Click(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Press and release get a frame each, so sending the same key twice counts as two presses. The
    // parameter is written sl::Key because this method hides the type's name inside the class; in
    // Key::Left the part before the colons can only be a type, so that still works.
    void Key(sl::Key key) {
        Input::PushKey(key, true);
        engine.Frame(kFrame);
        Input::PushKey(key, false);
        engine.Frame(kFrame);
    }

    // Takes a member pointer because gBuilt is filled only by the Load inside; the button itself
    // does not exist yet when the argument is passed.
    void LeavesFor(GameObject* PauseMenu::*button, const char* target);

    Engine engine;
    InputSystem input;
    UiSystem ui;
    PauseAdProbe* ads = nullptr;
};

TEST_F(PauseControlTest, PausingFreezesTheGameAndResumingLetsItRun) {
    Load();
    EXPECT_FALSE(gBuilt.menu->ActiveSelf());
    Press(gBuilt.pauseButton);
    EXPECT_TRUE(gBuilt.menu->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(AudioListener::pause());
    const float frozen = Time::time;
    Frames(30);
    EXPECT_EQ(Time::time, frozen);
    // Drops what the pause sent, so only the messages of resuming remain.
    ads->got.clear();
    Press(gBuilt.resumeButton);
    EXPECT_FALSE(gBuilt.menu->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(ads->got, std::vector<std::string>{"LoadAd"}) << "resuming preloads the next ad";
}

TEST_F(PauseControlTest, PausesTakeTurnsBetweenTheTwoAdsAcrossRaces) {
    Load();
    // Two pauses use up both turns and bring the stored value back to 0. In the next race, turn 0
    // shows ShowBanner and stores 1, and turn 1 shows ShowKavorBanner.
    for (int i = 0; i < 2; ++i) {
        Press(gBuilt.pauseButton);
        Press(gBuilt.resumeButton);
    }
    EXPECT_EQ(PlainPrefs::GetInt(keys::kPauseAd), 0);
    Load();  // the next race: the turn is stored, not kept by the menu
    Press(gBuilt.pauseButton);
    EXPECT_EQ(ads->Shows(), std::vector<std::string>{"ShowBanner"});
    EXPECT_EQ(PlainPrefs::GetInt(keys::kPauseAd), 1);
    Press(gBuilt.resumeButton);
    Press(gBuilt.pauseButton);
    EXPECT_EQ(ads->Shows(), (std::vector<std::string>{"ShowBanner", "ShowKavorBanner"}));

    PlainPrefs::SetInt(keys::kPauseAd, 7);
    Press(gBuilt.resumeButton);
    Press(gBuilt.pauseButton);
    EXPECT_EQ(ads->Shows().size(), 2u) << "any other stored turn asks for no ad";
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(PauseControlTest, AnOnlineRaceRunsOnUnderTheMenuAndCannotBeRestarted) {
    GameManager::GameType = game_type::kMultiplayer;
    Load();
    Press(gBuilt.pauseButton);
    EXPECT_TRUE(gBuilt.menu->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(ads->Shows().empty());
    EXPECT_FALSE(gBuilt.restartButton->ActiveSelf());
    EXPECT_TRUE(gBuilt.mainMenuButton->ActiveSelf());
    // The key is not even written, so an online pause does not use up a turn.
    EXPECT_FALSE(PlainPrefs::HasKey(keys::kPauseAd));
}

TEST_F(PauseControlTest, TheWelcomeRaceHidesTheWayBackAndTellsHowToChangeTheControls) {
    GameManager::GameType = game_type::kWelcome;
    Load();
    EXPECT_FALSE(gBuilt.mainMenuButton->ActiveSelf()) << "hidden before the first pause";
    EXPECT_EQ(gBuilt.tipLabel->text, "Restart the Race if you want to change the controls");
    Press(gBuilt.pauseButton);
    Frames(2);
    // Asked of the whole hierarchy now that the menu is open, so this shows that opening it did
    // not bring the button back.
    EXPECT_FALSE(gBuilt.mainMenuButton->ActiveInHierarchy());
    EXPECT_TRUE(gBuilt.restartButton->ActiveInHierarchy());
}

// Restart and the main menu leave through the loading screen, with time running again.
void PauseControlTest::LeavesFor(GameObject* PauseMenu::*button, const char* target) {
    Load();
    // Switched on first, so that finding it off later proves the button hid it.
    gTimer->RaceBottomBase->SetActive(true);
    Press(gBuilt.pauseButton);
    Press(gBuilt.*button);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(LoadLevel::LevelName, target);
    // The bar belongs to the race scene, so it is read before the frame that changes to "Loading".
    EXPECT_FALSE(gTimer->RaceBottomBase->ActiveSelf()) << "the timed reward's bar goes with the race";
    engine.Frame(kFrame);
    EXPECT_EQ(engine.ActiveSceneName(), "Loading");
}

TEST_F(PauseControlTest, RestartReloadsThisRace) { LeavesFor(&PauseMenu::restartButton, "PauseFixture"); }
TEST_F(PauseControlTest, MainMenuGoesToTheGarage) { LeavesFor(&PauseMenu::mainMenuButton, "Garage"); }

TEST_F(PauseControlTest, EscapePOrStartOpenTheMenuAndCloseIt) {
    Load();
    struct Case {
        sl::Key key;
        bool pad;
    };
    // The pad row carries Key::Unknown only to fill the field; that key is never pushed.
    for (const Case& c : {Case{Key::Escape, false}, Case{Key::P, false}, Case{Key::Unknown, true}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        const auto press = [&] {
            if (!c.pad) return Key(c.key);
            Input::PushPadButton(PadButton::Start, true);
            engine.Frame(kFrame);
            Input::PushPadButton(PadButton::Start, false);
            engine.Frame(kFrame);
        };
        press();
        EXPECT_TRUE(gBuilt.menu->ActiveSelf());
        EXPECT_EQ(Time::timeScale, 0);
        press();
        EXPECT_FALSE(gBuilt.menu->ActiveSelf());
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(PauseControlTest, TheMenuWorksFromTheKeyboardWhileTheArrowsNeverReachThePauseButton) {
    Load();
    Key(Key::Left);
    // Had the arrow moved the focus to the pause button, Enter would have opened the menu.
    Key(Key::Enter);
    EXPECT_FALSE(gBuilt.menu->ActiveSelf()) << "steering keys do not focus the pause button";
    Key(Key::Escape);
    ASSERT_TRUE(gBuilt.menu->ActiveSelf());
    Key(Key::Down);  // shows the focus, on RESUME first
    Key(Key::Enter);
    EXPECT_FALSE(gBuilt.menu->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PauseControlTest, KeysLeaveACoveredOrDisabledPauseButtonAlone) {
    Load();
    // A page over the race (a tutorial card, an ad) catches the keys as it catches touches.
    GameObject* page = ui::MakeInputBlocker(GameObject::Create("Page"), "Dim")->gameObject();
    Frames(1);
    Key(Key::Escape);
    Key(Key::P);
    EXPECT_FALSE(gBuilt.menu->ActiveSelf());
    page->SetActive(false);
    // The page is gone by now, so it is the disabled button alone that must stop the key.
    gBuilt.pauseButton->GetComponent<Button>()->isEnabled = false;
    Key(Key::Escape);
    EXPECT_FALSE(gBuilt.menu->ActiveSelf());
    EXPECT_TRUE(ads->Shows().empty());
    // The same key works once the button is enabled, so the closed menu above was not caused by
    // lost input.
    gBuilt.pauseButton->GetComponent<Button>()->isEnabled = true;
    Key(Key::Escape);
    EXPECT_TRUE(gBuilt.menu->ActiveSelf());
}

}  // namespace
}  // namespace sl
