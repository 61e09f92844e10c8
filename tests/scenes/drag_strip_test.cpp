// The three drag strips as the game loads them, and the balancing simulator racing them.
#include "core/car_activator.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/ff_car_audio.h"
#include "drag/finish_line.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/rect_transform.h"
#include "scenes/drag_sim.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Under(GameObject* o, GameObject* root) {
    for (Transform* t = o->transform(); t; t = t->parent())
        if (t == root->transform()) return true;
    return false;
}

class DragStripTest : public test::GameHarness, public ::testing::TestWithParam<const char*> {
protected:
    DragStripTest() : GameHarness({.physics = true, .widgets = false}) {}
    void SetUp() override {
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        CarActivatorRecord::PlayerIndex = 2;
        CarActivatorRecord::EnemyIndex = 7;
    }
};

TEST_P(DragStripTest, BuildsARaceWithEverythingTheComponentsLookUp) {
    ASSERT_TRUE(engine->LoadSceneNow(GetParam()));
    engine->Frame(kFrame);

    for (const char* tag : {"Player", "Enemy", "PlayerCar", "EnemyCar", "CamPivot", "CameraTarget", "EngineAudio",
                            "EnemyAudio", "PlayerCarEntry", "EnemyCarEntry"})
        EXPECT_NE(engine->FindWithTag(tag), nullptr) << tag;

    // The two triggers: the finish a quarter mile out, the camera's before it.
    FinishLine* finish = nullptr;
    FinishLine* cameraTrigger = nullptr;
    for (FinishLine* f : engine->FindObjectsOfType<FinishLine>(true)) (f->camTrigger ? cameraTrigger : finish) = f;
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(cameraTrigger, nullptr);
    EXPECT_FLOAT_EQ(finish->transform()->position().z, 402.0f);
    EXPECT_LT(cameraTrigger->transform()->position().z, 402.0f);
    for (FinishLine* f : {finish, cameraTrigger}) EXPECT_TRUE(f->GetComponent<Collider>()->isTrigger);

    // Both car lists in roster order, the chosen pair active, in opposite lanes, wheels with their spin.
    const int count = CarRoster::Game().Count();
    for (const char* tag : {"PlayerCarEntry", "EnemyCarEntry"}) {
        auto* activator = engine->FindWithTag(tag)->GetComponent<CarActivator>();
        ASSERT_EQ(static_cast<int>(activator->Cars.size()), count) << tag;
        for (int i = 0; i < count; ++i)
            EXPECT_NE(activator->Cars[i]->Name().find(CarRoster::Game().Find(i)->CarName), std::string::npos)
                << tag << i;
    }
    GameObject* player = engine->FindWithTag("Player");
    GameObject* enemy = engine->FindWithTag("Enemy");
    EXPECT_NE(player->Name().find(CarRoster::Game().Find(2)->CarName), std::string::npos);
    EXPECT_NE(enemy->Name().find(CarRoster::Game().Find(7)->CarName), std::string::npos);
    EXPECT_LT(player->transform()->position().x * enemy->transform()->position().x, 0.0f);
    int wheels = 0;
    for (Animation* a : engine->FindObjectsOfType<Animation>())
        if (a->HasClip("WheelRotate") && Under(a->gameObject(), player)) ++wheels;
    EXPECT_EQ(wheels, 4);

    // The sounds: each car's engine tone (the rival's own), the countdown's beeps and the line's horn.
    auto clipOf = [](GameObject* o) {
        auto* src = o ? o->GetComponent<AudioSource>() : nullptr;
        return src && src->clip ? src->clip->name() : std::string("none");
    };
    EXPECT_EQ(clipOf(engine->FindWithTag("EngineAudio")), "EngineLoop");
    EXPECT_EQ(clipOf(engine->FindWithTag("EnemyAudio")), "EngineLoopRival");
    EXPECT_NE(engine->FindWithTag("EnemyAudio")->GetComponent<FF_CarAudio>(), nullptr);
    EXPECT_EQ(clipOf(finish->gameObject()), "CountdownGo");

    GameObject* camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    for (const char* clip :
         {"CutSceneCam1", "CutSceneCam2", "RaceCamIdle", "CamLookAt", "CamToCar", "CamOnEnemy", "CamStartFOV"})
        EXPECT_TRUE(camera->GetComponent<Animation>()->HasClip(clip)) << clip;
}

// The timed reward's bar, shown while the race runs, stays off the road, the cars and the race's own
// controls and gauges.
TEST_P(DragStripTest, TheTimedRewardsBarSitsClearOfTheRace) {
    ASSERT_TRUE(engine->LoadSceneNow(GetParam()));
    engine->Frame(kFrame);
    GameObject* bar = engine->Find("BottomBase");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->ActiveInHierarchy()) << "the finish line shows it when the race comes up";
    auto box = [](GameObject* o) {
        RectTransform::Layout l = RectTransform::LayoutOf(*o);
        return std::pair{l.toCanvas.Apply(l.rect.min()), l.toCanvas.Apply(l.rect.max())};
    };
    auto overlaps = [](std::pair<Vector2, Vector2> a, std::pair<Vector2, Vector2> b) {
        return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
    };
    auto barBox = box(bar);
    // The road and both cars as the chase camera sees them.
    EXPECT_FALSE(overlaps(barBox, {{320, 200}, {960, 720}})) << "over the road";
    // (The finish line hides the bar before the finish menu comes up.)
    GameObject* canvas = engine->Find("RaceCanvas");
    for (const char* path :
         {"Hud/Tachometer", "Hud/EnemyTachometer", "Hud/Progress", "Hud/Speedometer", "Hud/Clock", "GasPedal",
          "GearButton", "NosButton", "ShiftUI0", "LaunchUI0", "TutorialPage1/Card", "IntroPanel"})
        EXPECT_FALSE(overlaps(barBox, box(canvas->transform()->Find(path)->gameObject()))) << path;
}

INSTANTIATE_TEST_SUITE_P(Strips, DragStripTest, ::testing::Values("DragTrack", "Runway", "Tunnel"));

// Each strip is its own place: the sky, the light and the fog differ from the other two.
TEST(DragStripLooks, EveryStripHasItsOwnSkyAndLight) {
    std::set<std::string> skies;
    for (const char* scene : {"DragTrack", "Runway", "Tunnel"}) {
        test::GameHarness run({.physics = true, .widgets = false});
        Engine& engine = *run.engine;
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Color s = RenderSettings::skyHorizonColor, a = RenderSettings::ambientLight;
        skies.insert(std::to_string(s.r) + std::to_string(s.g) + std::to_string(s.b) + "/" + std::to_string(a.r));
    }
    EXPECT_EQ(skies.size(), 3u);
}

// The simulator races the real scene: a perfect driver beats an equal car far more often than a
// sloppy one, its times stay in the race's 9 to 14 s, and a seed repeats its races exactly.
TEST(DragSimTest, SkillsSpreadAndSeedsRepeat) {
    Log::SetConsoleLevel(LogLevel::Error);
    DragSimOptions o;
    o.car = 5;
    o.enemy = 5;
    o.runs = 4;
    o.seed = 11;
    o.skill = "perfect";
    DragSimResult perfect = RunDragSim(o);
    o.skill = "sloppy";
    DragSimResult sloppy = RunDragSim(o);
    ASSERT_EQ(perfect.runs.size(), 4u);
    EXPECT_GE(perfect.Wins(), 3);
    EXPECT_LT(sloppy.Wins(), perfect.Wins());
    for (const DragSimRun& r : perfect.runs) {
        EXPECT_TRUE(r.finished);
        EXPECT_GE(r.playerTime, 9.0f);
        EXPECT_LE(r.playerTime, 14.0f);
        EXPECT_EQ(r.shifts, 4);
        EXPECT_GT(r.enemyTime, 0.0f);
    }
    EXPECT_GT(sloppy.PlayerTimeQuantile(0.5f), perfect.PlayerTimeQuantile(0.5f));

    o.skill = "perfect";
    o.scene = "Tunnel";
    o.runs = 2;
    DragSimResult a = RunDragSim(o), b = RunDragSim(o);
    for (size_t i = 0; i < a.runs.size(); ++i) {
        EXPECT_EQ(a.runs[i].playerTime, b.runs[i].playerTime);
        EXPECT_EQ(a.runs[i].shiftBonus, b.runs[i].shiftBonus);
    }
    std::string report = FormatDragSim(o, a);
    EXPECT_NE(report.find("win rate"), std::string::npos);
    EXPECT_NE(report.find(CarRoster::Game().Find(5)->DisplayName), std::string::npos);
}

// A run of several races shares what it can between them (the cars' meshes): each race still comes
// out exactly as it does raced on its own.
TEST(DragSimTest, RacesInOneRunMatchTheSameRacesRunAlone) {
    DragSimOptions o;
    o.car = 3;
    o.enemy = 7;
    o.skill = "good";
    o.runs = 2;
    o.seed = 21;
    const DragSimResult together = RunDragSim(o);
    o.runs = 1;
    for (int k = 0; k < 2; ++k) {
        o.seed = 21 + static_cast<uint64_t>(k);
        const DragSimRun alone = RunDragSim(o).runs.at(0);
        const DragSimRun& shared = together.runs.at(static_cast<size_t>(k));
        EXPECT_EQ(shared.playerTime, alone.playerTime) << k;
        EXPECT_EQ(shared.enemyTime, alone.enemyTime) << k;
        EXPECT_EQ(shared.won, alone.won) << k;
        EXPECT_EQ(shared.shiftBonus, alone.shiftBonus) << k;
        EXPECT_EQ(shared.simulated, alone.simulated) << k;
    }
}

TEST(DragSimTest, RejectsOptionsOutsideTheGame) {
    struct Case {
        int car, enemy, runs;
        const char* skill;
        const char* scene;
        const char* names;
    };
    const Case cases[] = {
        {-1, 0, 1, "perfect", "DragTrack", "--car"}, {0, 99, 1, "perfect", "DragTrack", "--enemy"},
        {0, 0, 0, "perfect", "DragTrack", "--runs"}, {0, 0, 1, "reckless", "DragTrack", "--skill"},
        {0, 0, 1, "good", "Garage", "--scene"},
    };
    for (const Case& c : cases) {
        DragSimOptions o;
        o.car = c.car, o.enemy = c.enemy, o.runs = c.runs, o.skill = c.skill, o.scene = c.scene;
        EXPECT_NE(ValidateDragSim(o).find(c.names), std::string::npos) << c.names;
    }
    DragSimOptions good;
    good.car = 10, good.enemy = 0, good.skill = "good", good.scene = "Runway";
    EXPECT_EQ(ValidateDragSim(good), "");
}

}  // namespace
}  // namespace sl
