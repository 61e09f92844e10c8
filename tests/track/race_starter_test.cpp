/*
 * Plays a street start on simulated time: the controls chooser, the instruction panel, the count
 * and the release of the cars. Each test writes the profile keys and game type it needs, then
 * Build assembles the scene, StartAnim sets the sequence going and Run advances it in 1/60 s
 * frames. Checks sit shortly before and after an expected moment, so they tolerate a few frames of
 * drift but not a changed delay. The results are read from the active flags of panels, labels and
 * HUD, and from the cars' control flags.
 */
#include "track/race_starter.h"

#include "core/profile_keys.h"
#include "track/ai_car_reset.h"
#include "track/nos_button.h"
#include "track/race_timer.h"

#include "street_fixture.h"

namespace sl::test {
namespace {

// A street start with its panels and count labels as plain objects, both cars on the grid.
class RaceStarterTest : public StreetTest {
protected:
    // Call it once per test: labels are appended to a vector that is not cleared first. The label
    // at index k belongs to count k, so a countMax of 3 makes four objects, Count0 to Count3.
    void Build(int countMax = 3) {
        engine.BuildBatch([&] {
            player = Car("Player", "Player", "PlayerCar", {-3, 0, 0});
            // The player's controller and the opponent's AiCarReset begin switched off and both
            // cars locked, so finding them on later shows that the start sequence did it.
            player->GetComponent<CarController>()->SetEnabled(false);
            player->GetComponent<CarController>()->canControl = false;
            enemy = Car("Enemy", "Enemy", "EnemyCar", {3, 0, 0}, true);
            enemy->GetComponent<CarController>()->canControl = false;
            enemy->AddComponent<AiCarReset>()->SetEnabled(false);
            GameObject* o = GameObject::Create("RaceStarter");
            starter = o->AddComponent<RaceStarter>();
            starter->countMax = countMax;
            for (int k = 0; k <= countMax; ++k) {
                labels.push_back(Hidden("Count" + std::to_string(k)));
                starter->LabelsObjs.push_back(labels.back());
            }
            hud = Hidden("Hud");
            starter->UIContents = {hud};
            chooser = Hidden("ControlsMenu");
            starter->ControlsMenu = chooser;
            panels = {Hidden("ButtonInstructions"), Hidden("TiltInstructions")};
            starter->InstructionMenu = {panels[0], panels[1]};
            starter->UITimer = GameObject::Create("Clock")->AddComponent<RaceTimer>();
        });
    }
    GameObject* Hidden(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    // True only when the player has control and the clock runs; false does not tell which of the
    // two is missing.
    bool Released() const { return player->GetComponent<CarController>()->canControl && starter->UITimer->start; }

    GameObject *player = nullptr, *enemy = nullptr, *hud = nullptr, *chooser = nullptr;
    std::vector<GameObject*> labels, panels;
    RaceStarter* starter = nullptr;
};

TEST_F(RaceStarterTest, FirstRaceOpensTheChooserAndWaitsForTheInstructions) {
    Build();
    starter->StartAnim();
    // 15 frames, then 6 more: 0.25 s and 0.35 s lie either side of the 0.3 s delay.
    Run(0.25f);
    EXPECT_FALSE(chooser->ActiveSelf()) << "0.3 s after the intro card closes";
    Run(0.1f);
    EXPECT_TRUE(chooser->ActiveSelf());
    // Argument 1 selects panel 1, the tilt instructions. Just the tilt key is stored, so the
    // button instructions stay due for a later race.
    starter->gameObject()->SendMessage("ShowInstructionsAndStart", 1);
    Run(0.35f);
    EXPECT_FALSE(chooser->ActiveSelf());
    EXPECT_TRUE(panels[1]->ActiveSelf());
    EXPECT_FALSE(panels[0]->ActiveSelf());
    EXPECT_EQ(ProfileStore::GetString(keys::kTiltIntstruction), "Shown");
    EXPECT_FALSE(ProfileStore::HasKey(keys::kButtonIntstruction));
    // Ten seconds outlasts the whole 5.3 s count, so a count that had begun without the button
    // would have released the car by now.
    Run(10);
    EXPECT_FALSE(Released()) << "the count waits for the instruction panel's button";
    starter->HideInstructions();
    EXPECT_FALSE(panels[1]->ActiveSelf());
    Run(5.4f);
    EXPECT_TRUE(Released());
}

// One stored profile and its outcome. The panel is an index into panels, 0 for buttons and 1 for
// tilt; counts tells whether the race is released within the 5.4 s the test runs.
struct SchemeCase {
    const char* controls;
    bool buttonShown, tiltShown;
    int panel;  // -1: none shown
    bool counts;
};
// Each scheme looks at its own flag: with only the button instructions shown, Button counts but
// Tilt still opens its panel. The last row has both flags set, so only the unknown scheme can be
// holding it back.
const SchemeCase kSchemeCases[] = {
    {"Button", false, false, 0, false}, {"Button", true, false, -1, true}, {"Tilt", true, false, 1, false},
    {"Tilt", false, true, -1, true},    {"Steer", true, true, -1, false},
};

class StoredScheme : public RaceStarterTest, public ::testing::WithParamInterface<SchemeCase> {};

// After the welcome race: the scheme's instructions once, then the count at once; an unknown scheme
// leaves the race waiting.
TEST_P(StoredScheme, ShowsItsInstructionsOnceThenCountsAtOnce) {
    const SchemeCase& c = GetParam();
    ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    ProfileStore::SetString(keys::kControls, c.controls);
    if (c.buttonShown) ProfileStore::SetString(keys::kButtonIntstruction, "Shown");
    if (c.tiltShown) ProfileStore::SetString(keys::kTiltIntstruction, "Shown");
    Build();
    starter->StartAnim();
    Run(0.4f);
    EXPECT_FALSE(chooser->ActiveSelf()) << "the chooser only opens before the welcome race is won";
    // With panel at -1 the comparison is false for both indices, so the loop also checks that no
    // panel is open.
    for (int p = 0; p < 2; ++p) EXPECT_EQ(panels[p]->ActiveSelf(), p == c.panel) << p;
    Run(5.0f);
    EXPECT_EQ(Released(), c.counts);
}

INSTANTIATE_TEST_SUITE_P(Schemes, StoredScheme, ::testing::ValuesIn(kSchemeCases));

TEST_F(RaceStarterTest, CountShowsEachLabelForASecondAndReleasesBothCars) {
    ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    ProfileStore::SetString(keys::kControls, "Button");
    ProfileStore::SetString(keys::kButtonIntstruction, "Shown");
    Build(3);
    starter->StartAnim();
    EXPECT_FALSE(enemy->GetComponent<CarController>()->canControl);
    // Gives the highest active index, or -1 when all are hidden. Its bound of 3 has to match the
    // count passed to Build.
    auto shown = [&] {
        int at = -1;
        for (int k = 0; k <= 3; ++k)
            if (labels[k]->ActiveSelf()) at = k;
        return at;
    };
    Run(1.25f);
    EXPECT_EQ(shown(), -1) << "1.3 s before the count";
    const int expected[] = {3, 2, 1, 0};
    // The looks fall at 1.35, 2.35, 3.35 and 4.35 s, each about 0.05 s into its label. The HUD is
    // still hidden at label 3 and on from label 2.
    for (int i = 0; i < 4; ++i) {
        Run(i == 0 ? 0.1f : 1.0f);
        EXPECT_EQ(shown(), expected[i]) << "second " << i;
        EXPECT_EQ(hud->ActiveSelf(), expected[i] <= 2);
    }
    EXPECT_FALSE(Released());
    Run(0.95f);
    EXPECT_TRUE(Released()) << "5.3 s after the count began";
    EXPECT_TRUE(enemy->GetComponent<CarController>()->canControl);
    EXPECT_TRUE(enemy->GetComponent<AiCarReset>()->Enabled());
    EXPECT_TRUE(player->GetComponent<CarController>()->Enabled());
}

TEST_F(RaceStarterTest, ShortCountNeverShowsTheHudAndOpponentlessRacesKeepTheirRivalParked) {
    ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    ProfileStore::SetString(keys::kControls, "Button");
    ProfileStore::SetString(keys::kButtonIntstruction, "Shown");
    GameManager::GameType = game_type::kDelivery;
    Build(1);
    EXPECT_EQ(starter->Enemy.Get(), enemy) << "a delivery looks the opponent up";
    starter->StartAnim();
    // A count from 1 has two labels fewer than one from 3, so it ends about 2 s sooner, near 3.3
    // s.
    Run(4);
    EXPECT_TRUE(Released());
    EXPECT_FALSE(hud->ActiveSelf()) << "with countMax below 2 the starter never shows the HUD";
    EXPECT_FALSE(enemy->GetComponent<CarController>()->canControl) << "but never releases it";
    EXPECT_FALSE(enemy->GetComponent<AiCarReset>()->Enabled());
}

TEST_F(RaceStarterTest, TimeTrialNeverLooksForAnOpponent) {
    GameManager::GameType = game_type::kTimeTrial;
    Build();
    // Build does create a car tagged Enemy, so an empty reference means no lookup was made, not
    // that one failed.
    EXPECT_FALSE(starter->Enemy);
    EXPECT_TRUE(player->GetComponent<CarController>()->Enabled()) << "the starter switches the player's car on";
}

}  // namespace
}  // namespace sl::test
