/*
 * Checks what one press of Back does from each menu state: which panels close and open, and what
 * happens to the camera, lobby, story tile, log and displayed car. A table row holds the starting
 * state and the expected outcome, and Press brings the shared menu fixture into a known condition
 * before clicking. Each row is pressed twice, with the panels first on to expose closings, then
 * off to expose openings. Further tests check the table's coverage and that a refused press
 * changes nothing.
 */
#include "menus/back_button.h"

#include "menu_fixture.h"

#include <optional>

namespace sl {
namespace {

using test::MessageProbe;

// One row of the garage's Back map: from a state, what Back leaves behind.
struct BackCase {
    int before;
    int after;
    std::vector<std::string> off;          // panels closed or hidden
    std::vector<std::string> on;           // panels opened
    const char* rewound = nullptr;         // the camera clip played back to its start
    bool fov = false;                      // the garage field of view restored
    std::vector<std::string> camera = {};  // messages to the camera
    const char* lobby = nullptr;           // the message handed to the online lobby
    std::optional<bool> carButton = {};    // the story tile made clickable or not; unset: untouched
    const char* log = nullptr;
    // The preview is dropped: the displayed car's BodyColorIndex goes from 5 back to 20.
    bool restoresCar = false;
    bool hidesCar = false;
    // Copied to the button before the press. It decides where state 4 leads: to 3 when set, to 2
    // when not.
    bool fromStory = false;
    bool seriesAnim = false;  // the series panel's opening animation replayed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackCase; without it a failing row is printed as raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) { *os << "Back from state " << c.before; }

// Test names must be unique. State 4 has two rows, and the suffix separates From4 from
// From4FromStory.
std::string Name(const ::testing::TestParamInfo<BackCase>& info) {
    return "From" + std::to_string(info.param.before) + (info.param.fromStory ? "FromStory" : "");
}

// Rows are filled by position, so a field inserted in the middle of BackCase shifts the values
// after it. Trailing fields left out keep their defaults: the row for state 6 ends at restoresCar,
// after carButton false and log null. Rows must stay in ascending order of the starting state,
// because CoversEveryStateOnce compares the sequence.
const std::vector<BackCase> kBackMap = {
    {0, 0, {}, {"ExitMenu"}},
    {1, 0, {"StoryMain", "ClickIcon"}, {"MainMenu"}, nullptr, true, {}, nullptr, false, "At Story"},
    {2, 0, {"GarageMain"}, {"MainMenu"}, nullptr, true, {}, nullptr, false, "At Garage"},
    {3, 1, {"GarageMain"}, {"StoryMain"}, nullptr, true, {}, nullptr, true, "At Garage"},
    {4,
     2,
     {"CustomizationMain"},
     {"GarageMain"},
     "CamToCar",
     false,
     {"DisableCam"},
     nullptr,
     false,
     nullptr,
     false,
     true},
    {4,
     3,
     {"CustomizationMain"},
     {"GarageMain"},
     "CamToCar",
     false,
     {"DisableCam"},
     nullptr,
     false,
     nullptr,
     false,
     true,
     true},
    {5, 4, {"ColorsTypeMain"}, {"CustomizationMain"}, "CamToPaint", false, {"EnableCam"}, nullptr, false},
    {6, 5, {"RimColorPalette"}, {"ColorButons"}, "CamToRimPaint", false, {}, nullptr, false, nullptr, true},
    {7, 5, {"BodyColorPalette"}, {"ColorButons"}, "CamToBodyPaint", false, {}, nullptr, false, nullptr, true},
    {8, 0, {"SettingsMenu", "ClickIcon"}, {"MainMenu"}, nullptr, true, {}, nullptr, false, "At Story"},
    {9, 4, {"CustomizationSub"}, {"CustomizationMain"}, "CamToMods", false, {"EnableCam"}, nullptr, false},
    {10, 9, {"RimModsMenu"}, {"CustomizationSub"}, "CamToRimMods", false, {}, nullptr, false, nullptr, true},
    {11, 9, {"CarHoodsMenus[1]"}, {"CarSpecs[1]"}, "CamToHoodMods", false, {}, nullptr, false, nullptr, true},
    {12, 9, {"CarHeadlightMenus[1]"}, {"CarSpecs[1]"}, "CamToHeadlightMods", false, {}, nullptr, false, nullptr, true},
    {13, 9, {"CarScoopMenus[1]"}, {"CarSpecs[1]"}, "CamToScoopMods", false, {}, nullptr, false, nullptr, true},
    {14, 9, {"CarSpoilerMenus[1]"}, {"CarSpecs[1]"}, "CamToSpoilerMods", false, {}, nullptr, false, nullptr, true},
    {15, 9, {"CarRSpoilerMenus[1]"}, {"CarSpecs[1]"}, "CamToRSpoilerMods", false, {}, nullptr, false, nullptr, true},
    {16, 9, {"CarBodyKitsMenus[1]"}, {"CarSpecs[1]"}, "CamToBodyKitMods", false, {}, nullptr, false, nullptr, true},
    {17, 4, {"UpgradesMain"}, {"CustomizationMain"}, "CamToUpgrades", false, {"EnableCam"}, nullptr, false},
    {18, 17, {"UpgradePopUps[0]", "UpgradePopUps[1]"}, {"UpgradesTiles"}, nullptr, false, {}, nullptr, false},
    {19, 0, {"BlackMarketMain"}, {"MainMenu"}, nullptr, true, {}, nullptr, false},
    {20, 19, {"BlackMarketSub"}, {"BlackMarketMain"}, nullptr, true, {}, nullptr, false},
    {21, 19, {"BlackMarketSub"}, {"BlackMarketMain"}, nullptr, true, {}, nullptr, false},
    {22, 1, {"CarSelectionMain"}, {"StoryMain"}, nullptr, true, {}, nullptr, true},
    {23, 19, {"BluePrintMain"}, {"BlackMarketMain"}, nullptr, true, {}, nullptr, false},
    {24, 0, {"CarSeriesMain"}, {"MainMenu"}, nullptr, true, {}, nullptr, false},
    {25,
     24,
     {"CarSeriesSubs[0]", "CarSeriesSubs[1]"},
     {"CarSeriesCards"},
     nullptr,
     true,
     {},
     nullptr,
     false,
     nullptr,
     false,
     false,
     false,
     true},
    {26, 0, {"MultiplayerMain", "MultiplayerSetup"}, {"MainMenu"}, nullptr, true, {}, nullptr, false},
    {27, 26, {}, {}, nullptr, false, {}, "BackToMain", false},
    {28, 26, {}, {}, nullptr, false, {}, "BackFromSearchServer", false},
    {29, 26, {}, {}, nullptr, false, {}, "BackFromEnemyDetails", false},
    {30, 26, {}, {}, nullptr, false, {}, "BackFromSearch", false},
    {31, 26, {}, {}, nullptr, false, {}, "BackFromEnemyDetails", false},
    {32, 0, {"SeasonsMain"}, {"MainMenu"}, nullptr, true, {}, nullptr, false, "At Seasons"},
    {33, 4, {"NoColor"}, {"CustomizationMain"}, "CamToPaint", false, {"EnableCam"}, nullptr, false},
    {34, 1, {"SeasonsMain"}, {"StoryMain"}, nullptr, true, {}, nullptr, true, "At Story"},
    {35, 24, {"SeasonsMain"}, {"CarSeriesMain"}, nullptr, true, {}, nullptr, false, "At CarSeries"},
    {36,
     26,
     {"SeasonsMain"},
     {"MultiplayerMain", "MultiplayerSetup"},
     nullptr,
     true,
     {},
     nullptr,
     false,
     "At CarSeries"},
};

class BackMapTest : public test::MenuTest, public ::testing::WithParamInterface<BackCase> {
protected:
    // One press of Back from the case's state, with every panel first on or first off.
    void Press(const BackCase& c, bool panelsOn) {
        SetAllPanels(panelsOn);
        // The row's first press may have hidden the car, as state 4 does.
        cars->Cars[1]->SetActive(true);
        looks[1]->BodyColorIndex = 5;  // a preview not stored
        // The tile starts at the opposite of the expected value, so a missing write shows:
        // expected true starts at false, expected false at true. Unset also starts at true, since
        // value_or gives false, and must still be true afterwards.
        tile->isClickable = !c.carButton.value_or(false);
        // Messages recorded before the press would otherwise count as sent by it; panels without a
        // probe are skipped.
        for (auto& [n, p] : panels)
            if (auto* probe = p->GetComponent<MessageProbe>()) probe->messages.clear();
        CameraMessages().clear();
        cameraAnim->Stop();
        Log::ClearSink();
        // Set again for each press, because the one before has moved it, for example from 4 to 2.
        back->state = static_cast<myState>(c.before);
        back->FromStory = c.fromStory;
        back->OnClick();
    }
};

// Messages, clips, logs and the car are checked after the first press alone; the second press
// clears the recorders and serves just the panel checks.
TEST_P(BackMapTest, BackUndoesOneStep) {
    const BackCase& c = GetParam();
    Press(c, true);
    EXPECT_EQ(static_cast<int>(back->state), c.after);
    for (const std::string& p : c.off) EXPECT_FALSE(Panel(p)->ActiveSelf()) << p << " stays open";
    // Only the displayed car's entry of a per-car list is touched.
    for (const char* other : {"CarHoodsMenus[0]", "CarSpecs[0]", "StoryMain", "MainMenu"})
        if (std::find(c.off.begin(), c.off.end(), other) == c.off.end()) {
            // A panel the row closes itself is skipped: state 1 closes StoryMain, so the other
            // three are checked there.
            EXPECT_TRUE(Panel(other)->ActiveSelf()) << other << " closed";
        }
    EXPECT_EQ(CameraMessages(), c.camera);
    if (c.rewound) {
        EXPECT_TRUE(ClipRewound(c.rewound)) << c.rewound;
    }
    EXPECT_EQ(ClipPlayingForward("CamFOV_Garage"), c.fov);
    // With no clip named in the row, none may be rewound; otherwise the named one is the single
    // exception.
    for (const char* clip : test::MenuTest::kClips)
        if (!c.rewound || std::string(clip) != c.rewound) {
            EXPECT_FALSE(ClipRewound(clip)) << clip;
        }
    // Null becomes an empty list, so rows without a lobby message also prove that none was sent.
    const std::vector<std::string> lobby = c.lobby ? std::vector<std::string>{c.lobby} : std::vector<std::string>{};
    EXPECT_EQ(Panel("MultiplayerSetup")->GetComponent<MessageProbe>()->messages, lobby);
    EXPECT_EQ(Panel("CarSeriesMain")->GetComponent<MessageProbe>()->messages,
              c.seriesAnim ? std::vector<std::string>{"AnimateNow"} : std::vector<std::string>{});
    if (c.carButton) {
        EXPECT_EQ(tile->isClickable, *c.carButton);
    } else {
        EXPECT_TRUE(tile->isClickable) << "the story tile was touched";
    }
    // Counting the shared prefix catches a second, unexpected entry that the check for the exact
    // text would miss.
    EXPECT_EQ(Log::Count("At "), c.log ? 1 : 0);
    if (c.log) {
        EXPECT_EQ(Log::Count(c.log), 1) << c.log;
    }
    // Press left 5 there, and it must survive where the row asks for no restoring.
    EXPECT_EQ(looks[1]->BodyColorIndex, c.restoresCar ? 20 : 5);
    EXPECT_EQ(cars->Cars[1]->ActiveSelf(), !c.hidesCar);

    Press(c, false);
    for (const std::string& p : c.on) EXPECT_TRUE(Panel(p)->ActiveSelf()) << p << " not opened";
    // These stay closed unless the row opens them, as state 0 does with ExitMenu.
    for (const char* other : {"CarSpecs[0]", "ExitMenu", "GarageMain"})
        if (std::find(c.on.begin(), c.on.end(), other) == c.on.end()) {
            EXPECT_FALSE(Panel(other)->ActiveSelf()) << other << " opened";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryState, BackMapTest, ::testing::ValuesIn(kBackMap), Name);

// Compares the sequence, not just the set, so a gap, a duplicate or a row out of order fails. The
// second row for state 4 is left out by its fromStory flag. Rows 0 to 36 match only while
// kMenuStates is 37, so a new state needs a new row.
TEST(BackMapTableTest, CoversEveryStateOnce) {
    std::vector<int> seen;
    for (const BackCase& c : kBackMap)
        if (!c.fromStory) seen.push_back(c.before);
    std::vector<int> all(kMenuStates);
    for (int i = 0; i < kMenuStates; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(seen, all);
}

// The parameter pairs the starting state with the value given to Clickable.
class BackRefusedTest : public test::MenuTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// Back does nothing while it is off (the first run, until the starter car is built) or from a state
// outside the map.
TEST_P(BackRefusedTest, NothingHappens) {
    auto [state, clickable] = GetParam();
    SetAllPanels(true);
    tile->isClickable = true;
    back->Clickable = clickable;
    back->state = static_cast<myState>(state);
    back->OnClick();
    EXPECT_EQ(static_cast<int>(back->state), state);
    for (auto& [name, panel] : panels) EXPECT_TRUE(panel->ActiveSelf()) << name;
    EXPECT_TRUE(tile->isClickable);
    EXPECT_TRUE(CameraMessages().empty());
    EXPECT_EQ(Log::Count("At "), 0);
}

// States 1 and 4 are in the map, so only Clickable being false can stop them. The others are
// clickable but lie outside it: -1 just below, 37 just past the last row, 1000 far beyond.
INSTANTIATE_TEST_SUITE_P(OffOrUnknown, BackRefusedTest,
                         ::testing::Values(std::pair{1, false}, std::pair{4, false}, std::pair{-1, true},
                                           std::pair{37, true}, std::pair{1000, true}));

}  // namespace
}  // namespace sl
