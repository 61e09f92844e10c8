/*
 * Builds complete drag races and checks when the starter hands over from cut scene to countdown to
 * launch, how tutorial pages halt that sequence, and when the camera swings to the rival. Each
 * test calls Build for a fresh engine and race, then usually StartAnim, and steps fixed frames
 * while reading the race's objects. Expected times are counted from the cut scene's length, which
 * is read from the animation clips, with two frames of tolerance. The time scale and the stored
 * tutorial key outlive a single race, so the fixture sets them before each test.
 */
#include "drag/starter.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_race_rig.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/sprite.h"
#include "track/race_timer.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A whole drag race as the scenes build it, from the intro panel on.
class StarterTest : public test::GameTest {
protected:
    StarterTest() : GameTest({.seed = 21, .widgets = false}) {}
    void SetUp() override {
        Time::timeScale = 1;
        // With "Done" stored the tutorial pages stay away. Otherwise they would set the time scale
        // to 0 and stall every countdown measured here.
        ProfileStore::SetString(keys::kShowTut, "Done");
    }
    void TearDown() override { Time::timeScale = 1; }

    // Replaces the engine, so pointers taken from an earlier race must not be used afterwards. The
    // one frame runs before anything is read from the race; StartAnim is left to the test.
    void Build(int countMax = 3) {
        NewEngine();
        DragStripPlan strip;
        strip.countMax = countMax;
        engine->BuildBatch([&] { race = BuildDragRace(strip); });
        engine->Frame(kFrame);
        starter = race.starter;
        cutScene = CutSceneLength();
    }

    // The first clip counts four times and the second twice: clips of 1 s and 1.5 s would give 4 +
    // 3 = 7 s.
    float CutSceneLength() {
        auto* anim = starter->GetComponent<Animation>();
        return 4 * anim->GetState("CutSceneCam1")->length() + 2 * anim->GetState("CutSceneCam2")->length();
    }

    void Run(float seconds) {
        // Rounds rather than truncates, so a quotient such as 179.99 still gives 180 frames.
        int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    // Seconds of frames until `done` holds, up to `limit`.
    float Until(const std::function<bool()>& done, float limit = 30) {
        // Adds up frame time whatever the time scale is. On a timeout it returns about `limit`
        // without failing, so callers must check the time or the condition themselves.
        float t = 0;
        while (!done() && t < limit) {
            engine->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    DragRace race;
    Starter* starter = nullptr;
    float cutScene = 0;
};

TEST_F(StarterTest, CutSceneShowsTheControlsAfterBothCameraShots) {
    Build();
    GameObject* hud = starter->UIContents[1].Get();
    ASSERT_FALSE(hud->ActiveSelf());
    starter->StartAnim();
    // Guards the timing check below, which would mean little if the clips had next to no length.
    EXPECT_GT(cutScene, 1.0f);
    float t = Until([&] { return hud->ActiveSelf(); });
    EXPECT_NEAR(t, cutScene, 2 * kFrame);
    EXPECT_FALSE(FindWithTag("EngineAudio")->GetComponent<AudioSource>()->mute) << "the engines are heard from here on";
    EXPECT_FALSE(FindWithTag("EnemyAudio")->GetComponent<AudioSource>()->mute);
}

TEST_F(StarterTest, CountdownFromThreeLaunchesAtZero) {
    Build(3);
    starter->StartAnim();
    // Stops 0.1 s before the first number is due, so all labels must still be hidden.
    Run(cutScene + 1.3f - 0.1f);
    for (auto& l : starter->LabelsObjs) EXPECT_FALSE(l->ActiveSelf());
    std::vector<std::pair<int, float>> shown;
    float t = 0;
    int last = -1;
    while (t < 5 && !race.meter->launched) {
        engine->Frame(kFrame);
        t += kFrame;
        // `last` records each label only at the frame it first appears. The launch is tested at
        // the top of the loop, so a label that appears in the launch frame is still recorded.
        for (int k = 0; k <= 3; ++k)
            if (starter->LabelsObjs[k]->ActiveSelf() && k != last) {
                shown.push_back({k, t});
                last = k;
            }
    }
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].first, 3 - i);
        EXPECT_NEAR(shown[i].second - shown[0].second, i * 1.0f, 2 * kFrame);
    }
    EXPECT_NEAR(shown[0].second, 0.1f, 2 * kFrame);
    EXPECT_TRUE(race.meter->launched);
    EXPECT_TRUE(race.Player()->move);
    EXPECT_TRUE(race.Enemy()->move);
    EXPECT_TRUE(race.raceTimer->start);
    EXPECT_TRUE(Log::Contains("AutoLaunched"));
    EXPECT_TRUE(starter->GearButton->ActiveSelf());
    EXPECT_TRUE(starter->NosButton_->ActiveSelf());
}

TEST_F(StarterTest, CountdownFromZeroLaunchesOnePointThreeSecondsAfterTheCutScene) {
    Build(0);
    starter->StartAnim();
    // Counting from zero leaves only the fixed 1.3 s wait after the cut scene.
    float t = Until([&] { return race.meter->launched; });
    EXPECT_NEAR(t, cutScene + 1.3f, 2 * kFrame);
}

TEST_F(StarterTest, GasPedalIsReleasedAndRemovedAtTheAutomaticLaunch) {
    Build(1);
    starter->StartAnim();
    // The pedal is pressed only once it is active. The assertion that the press registered gives
    // the released state after the launch its meaning.
    Until([&] { return race.gasPedal->gameObject()->ActiveInHierarchy(); });
    race.gasPedal->pressing = true;
    race.gasPedal->OnPress(true);
    ASSERT_TRUE(race.meter->padelShift);
    Until([&] { return race.meter->launched; });
    EXPECT_FALSE(race.gasPedal->pressing);
    EXPECT_FALSE(race.gasPedal->gameObject()->ActiveSelf());
    EXPECT_FALSE(race.meter->padelShift);
}

TEST_F(StarterTest, TutorialFreezesTheCountdownAndTimesItsPages) {
    // Drops the "Done" that SetUp stored, which would keep the pages from showing.
    FreshProfile();  // first drag race: no "ShowTut"
    Build(3);
    starter->StartAnim();
    Run(cutScene + 1.3f + 0.05f);
    ASSERT_TRUE(starter->Tutorial[0]->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 0);
    // Three more seconds of frames would finish a running countdown from 3, so label 3 still
    // showing proves it is frozen.
    Run(3.0f);
    EXPECT_FALSE(race.meter->launched) << "the countdown stands still behind the page";
    EXPECT_TRUE(starter->LabelsObjs[3]->ActiveSelf());

    starter->PassTut();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(starter->Tutorial[0]->ActiveSelf());
    // About 2.95 s of countdown remain when page 1 closes, so the launch falls well inside these
    // 4.2 s.
    float t = Until([&] { return starter->Tutorial[1]->ActiveSelf(); });
    EXPECT_NEAR(t, 4.2f, 2 * kFrame);
    EXPECT_TRUE(race.meter->launched) << "a countdown from 3 launches before page 2";
    EXPECT_EQ(Time::timeScale, 0);

    starter->PassTut();
    t = Until([&] { return starter->Tutorial[2]->ActiveSelf(); });
    EXPECT_NEAR(t, 2.2f, 2 * kFrame);
    // The key is written only when the last page is passed, not when it appears.
    EXPECT_FALSE(ProfileStore::HasKey(keys::kShowTut));
    starter->PassTut();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(ProfileStore::GetString(keys::kShowTut), "Done");
    starter->PassTut();  // nothing left
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(StarterTest, StoredTutorialNeverFreezesTheCountdown) {
    Build(3);
    starter->StartAnim();
    // Long enough to pass the launch at 1.3 + 3 = 4.3 s and the moment page 2 would be due, 1.3 +
    // 4.2 = 5.5 s.
    Run(cutScene + 6.0f);
    EXPECT_EQ(Time::timeScale, 1);
    for (auto& page : starter->Tutorial) EXPECT_FALSE(page->ActiveSelf());
    EXPECT_TRUE(race.meter->launched);
}

TEST_F(StarterTest, CameraTurnsToALeadingOpponentByMoreThanTwoPercent) {
    Build();
    auto* cam = race.mainCamera->GetComponent<Animation>();
    AnimationState* onEnemy = cam->GetState("CamOnEnemy");
    starter->fillCheck = false;
    starter->leadcheck = false;
    struct Step {
        float player, enemy;
        bool turned;
        float speed;  // of "CamOnEnemy" after the step (0: untouched)
    };
    // The rows run in order on one race, each starting from the state the last one left. The leads
    // of 0.019 and 0.021 lie on either side of the limit. In the last row the lead is 0.14, but
    // the player is past 0.75, so the speed keeps the -0.8 of the row before.
    const Step steps[] = {
        {0.30f, 0.319f, false, 0},      // within 0.02: nothing
        {0.30f, 0.321f, true, 0.8f},    // ahead by more: turn
        {0.30f, 0.40f, true, 0.8f},     // still ahead: stays
        {0.30f, 0.319f, false, -0.8f},  // level again: swings back
        {0.76f, 0.90f, false, -0.8f},   // past three quarters: no more turns
    };
    for (const Step& s : steps) {
        race.playerProgress->fillAmount = s.player;
        race.enemyProgress->fillAmount = s.enemy;
        engine->Frame(0.02f);
        EXPECT_EQ(starter->fillCheck, s.turned) << s.player << " vs " << s.enemy;
        EXPECT_EQ(starter->leadcheck, s.turned) << s.player << " vs " << s.enemy;
        if (s.speed != 0) {
            EXPECT_FLOAT_EQ(onEnemy->speed, s.speed) << s.player << " vs " << s.enemy;
        }
    }
}

}  // namespace
}  // namespace sl
