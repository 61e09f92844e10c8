/*
 * Checks what the garage shows on entry, given the flags the last race left and the stored
 * first-run key. A MenuManager is wired to the fixture's panels while its object is inactive, and
 * switching the object on is the event under test. The table covers combinations of flags and
 * which one wins; the other tests cover the first run, where the welcome screen takes the panel's
 * place and Back is off. Results are read from the panels, the Back button and the story tile.
 */
#include "menus/menu_manager.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"

#include "menu_fixture.h"

namespace sl {
namespace {

// One row of the garage's entry: the last race's flags, the panel the garage opens and the state.
struct EntryCase {
    // Matters only together with an origin flag: with fromSeries it turns CarSeriesMain and state
    // 24 into SeasonsMain and state 35, while alone it still gives the main menu and state 0.
    bool isSeason;
    bool fromStory, fromSeries, fromMultiplayer;
    // The full set of open panels: a name in kOpenable that is missing here must be closed.
    std::vector<std::string> opens;
    int state;
};

class GarageEntryTest : public test::MenuTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Returns the manager still switched off, so the caller can set the store and the flags first
    // and then activate it.
    MenuManager* Manager() {
        GameObject* holder = GameObject::Create("MenuManager");
        // Has to come before AddComponent: on an active object the component could wake while its
        // fields are still null.
        holder->SetActive(false);
        auto* m = holder->AddComponent<MenuManager>();
        m->backButton = back;
        m->MainMenu = Panel("MainMenu");
        m->GarageMenu = Panel("GarageMain");
        // Not in the panels map, so SetAllPanels does not reach it and tests set it themselves.
        m->WelcomeScreen = GameObject::Create("WelcomeScreen");
        m->carSelect = tile;
        m->SeriesMenu = Panel("CarSeriesMain");
        m->MultiplayerMenu = Panel("MultiplayerMain");
        m->MultiSetup = Panel("MultiplayerSetup");
        m->SeasonMenu = Panel("SeasonsMain");
        return m;
    }
    static constexpr const char* kOpenable[] = {"MainMenu", "CarSeriesMain", "MultiplayerMain", "MultiplayerSetup",
                                                "SeasonsMain"};
};

TEST_P(GarageEntryTest, OpensThePanelTheLastRaceAsksFor) {
    const EntryCase& c = GetParam();
    // With this key stored the flags decide the panel; without it the welcome screen would open
    // whatever they say.
    ProfileStore::SetString(keys::kFirstRun, "Done");
    GameManager::isSeason = c.isSeason;
    GameManager::FromStory = c.fromStory;
    GameManager::FromSeries = c.fromSeries;
    GameManager::FromMultiplayer = c.fromMultiplayer;
    // Everything starts closed and the tile clickable, so a later difference comes from the
    // manager.
    SetAllPanels(false);
    tile->isClickable = true;
    MenuManager* m = Manager();
    m->WelcomeScreen->SetActive(false);
    m->gameObject()->SetActive(true);
    for (const char* p : kOpenable) {
        bool expected = std::find(c.opens.begin(), c.opens.end(), p) != c.opens.end();
        EXPECT_EQ(Panel(p)->ActiveSelf(), expected) << p;
    }
    EXPECT_EQ(static_cast<int>(back->state), c.state);
    // Only the main menu leaves the story tile as it was.
    EXPECT_EQ(tile->isClickable, c.state == 0);
    EXPECT_TRUE(back->Clickable);
    EXPECT_FALSE(m->WelcomeScreen->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(EveryRow, GarageEntryTest,
                         ::testing::Values(EntryCase{true, true, false, false, {"SeasonsMain"}, 34},
                                           EntryCase{true, false, true, false, {"SeasonsMain"}, 35},
                                           EntryCase{true, false, false, true, {"SeasonsMain"}, 36},
                                           EntryCase{true, false, false, false, {"MainMenu"}, 0},
                                           EntryCase{false, true, false, false, {"SeasonsMain"}, 34},
                                           EntryCase{false, false, true, false, {"CarSeriesMain"}, 24},
                                           EntryCase{
                                               false, false, false, true, {"MultiplayerMain", "MultiplayerSetup"}, 26},
                                           EntryCase{false, false, false, false, {"MainMenu"}, 0},
                                           // The story flag wins over the others, then the series flag.
                                           EntryCase{false, true, true, true, {"SeasonsMain"}, 34},
                                           EntryCase{false, false, true, true, {"CarSeriesMain"}, 24}));

TEST_F(GarageEntryTest, FirstRunOpensTheWelcomeScreenWithBackOffAndTheStarterBlueprints) {
    SetAllPanels(false);
    GameManager::FromStory = true;  // the flags do not matter on the first run
    MenuManager* m = Manager();
    m->gameObject()->SetActive(true);
    EXPECT_TRUE(m->WelcomeScreen->ActiveSelf());
    for (const char* p : kOpenable) EXPECT_FALSE(Panel(p)->ActiveSelf()) << p;
    EXPECT_FALSE(back->Clickable);
    EXPECT_EQ(static_cast<int>(back->state), 0);
    EXPECT_EQ(ProfileStore::GetInt("ZR3BluePrints"), 3);
    // Every visit before the first build stores three again.
    ProfileStore::SetInt("ZR3BluePrints", 1);
    // Switching the object off and on runs the entry code again. The 1 becomes 3 and not 4, so the
    // amount is stored, not added.
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);
    EXPECT_EQ(ProfileStore::GetInt("ZR3BluePrints"), 3);
    // Entering the garage does not end the first run, which is why the second activation took the
    // same path.
    EXPECT_FALSE(ProfileStore::HasKey(keys::kFirstRun));
}

TEST_F(GarageEntryTest, WelcomeButtonOpensTheCarListWithBackStillOff) {
    SetAllPanels(false);
    MenuManager* m = Manager();
    m->gameObject()->SetActive(true);
    m->gameObject()->SendMessage("ShowGarage");
    Run(0.1f);
    EXPECT_FALSE(m->WelcomeScreen->ActiveSelf());
    EXPECT_TRUE(Panel("GarageMain")->ActiveSelf());
    EXPECT_EQ(back->state, myState::atGarage);
    EXPECT_FALSE(back->Clickable);
    // A click while Clickable is false must leave the state alone.
    back->OnClick();
    EXPECT_EQ(back->state, myState::atGarage);
}

}  // namespace
}  // namespace sl
