/*
 * Drives a finish line by handing it the two cars' colliders directly, with no physics or driving,
 * and checks who wins, what is shown, what is paid and where the player goes next. Build makes the
 * scene and gives it one frame; Race builds, enters the cars in the chosen order and waits for the
 * result to settle; SaveScore then does the payout in the tests that need it. Race settings travel
 * through the static GameManager fields and the ProfileStore, and they must be set before Build or
 * Race because the finish line copies some of them in its first frame.
 */
#include "drag/finish_line.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/meter_script.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the ad placement on "Interstitial Ad" and the timed reward on "RewardSystem": records
// the requests that reach them by name.
class RequestLog : public Component {
    SL_COMPONENT(RequestLog)
public:
    // Kept in order of arrival, so a test can look at the last request or compare the whole list.
    std::vector<std::string> requests;
    void ShowBanner() { requests.push_back("ShowBanner"); }
    void ShowKavorBanner() { requests.push_back("ShowKavorBanner"); }
    void ShowBottom() { requests.push_back("ShowBottom"); }
    void HideBottom() { requests.push_back("HideBottom"); }
    void CarSeriesTaskCompleted() { requests.push_back("CarSeriesTaskCompleted"); }
    void MultiplayerTaskCompleted() { requests.push_back("MultiplayerTaskCompleted"); }
};
SL_REGISTER(RequestLog)
void RequestLog::Reflect(ClassInfo<RequestLog>& c) {
    // Binds each message string to its method, so that a request sent by name ends up in the log.
    // The strings have to match the ones the sender uses.
    c.Name("RequestLog")
        .Message("ShowBanner", &RequestLog::ShowBanner)
        .Message("ShowKavorBanner", &RequestLog::ShowKavorBanner)
        .Message("ShowBottom", &RequestLog::ShowBottom)
        .Message("HideBottom", &RequestLog::HideBottom)
        .Message("CarSeriesTaskCompleted", &RequestLog::CarSeriesTaskCompleted)
        .Message("MultiplayerTaskCompleted", &RequestLog::MultiplayerTaskCompleted);
}

// A finish line with its menu, both cars (their bodies carry the colliders that enter it), both
// meters, the score keeper, the ad object and the timed reward.
class FinishLineTest : public test::GameTest {
protected:
    FinishLineTest() : GameTest({.seed = 9, .widgets = false}) {}
    void SetUp() override { Application::SetPlatform(PlatformKind::Desktop); }
    // The platform is a static setting that outlives the fixture, so it is put back here;
    // otherwise the Android test would change the tests that run after it.
    void TearDown() override { Application::SetPlatform(PlatformKind::Desktop); }

    // Makes a fresh engine and scene. Settings made on the finish line after this call, such as
    // camTrigger, come after its first frame; settings in GameManager and the profile have to be
    // in place before it.
    void Build() {
        NewEngine();
        engine->BuildBatch([&] {
            ads = GameObject::Create("Interstitial Ad")->AddComponent<RequestLog>();
            timed = GameObject::Create("RewardSystem")->AddComponent<RequestLog>();
            GameObject* p = GameObject::Create("PlayerCar");
            // Each car has two tags: the root that holds the controller is Player or Enemy, and
            // the child that holds the collider is PlayerCar or EnemyCar. The collider is what
            // enters the line, so the two levels must stay apart.
            p->SetTag("Player");
            player = p->AddComponent<FF_DragCarController>();
            player->GearSpeed = {10, 12, 14, 16, 18};
            player->StockPR = 100;
            GameObject* pBody = GameObject::Create("Body", p);
            pBody->SetTag("PlayerCar");
            playerBody = pBody->AddComponent<Collider>();
            GameObject* e = GameObject::Create("EnemyCar");
            e->SetTag("Enemy");
            enemy = e->AddComponent<FF_DragAIController>();
            GameObject* eBody = GameObject::Create("Body", e);
            eBody->SetTag("EnemyCar");
            enemyBody = eBody->AddComponent<Collider>();
            // This source is not handed to the finish line below; it has only its tag and its
            // place under the player's car, and a finish is still expected to mute it.
            GameObject* engineAudio = GameObject::Create("Engine", p);
            engineAudio->SetTag("EngineAudio");
            engineSound = engineAudio->AddComponent<AudioSource>();
            score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();

            GameObject* f = GameObject::Create("Finish");
            f->AddComponent<AudioSource>();
            finish = f->AddComponent<FinishLine>();
            // A recognisable value: after a finish the enemy meter is expected to carry this same
            // 120.
            finish->MeterSpeed = 120;
            finish->scoreManager = score;
            finish->myMeter = GameObject::Create("Meter")->AddComponent<MeterScript>();
            finish->EnemyMeter = GameObject::Create("EnemyMeter")->AddComponent<EnemyMeterScript>();
            auto label = [](const char* name) { return GameObject::Create(name)->AddComponent<Label>(); };
            finish->BonusLabel = label("Bonus");
            finish->CopsLabel = label("Cops");
            finish->DriftLabel = label("Drift");
            finish->TotalLabel = label("Total");
            finish->ModsLabel = label("Mods");
            finish->FinishTitle = label("Title");
            finish->GoldLabel = label("Gold");
            // These objects start switched off, so finding one active later proves that the finish
            // line switched it on.
            auto hidden = [](const char* name) {
                GameObject* o = GameObject::Create(name);
                o->SetActive(false);
                return o;
            };
            finish->FinishMenu = hidden("FinishMenu");
            finish->RewardScreen = hidden("RewardScreen");
            finish->TitleMain = hidden("TitleMain");
            finish->Totalbase = hidden("Totalbase");
            finish->FinishCam = hidden("FinishCam");
            hudControl = GameObject::Create("GasPedal");
            // The reverse of the hidden objects: this one starts active and must be switched off
            // when the race ends.
            finish->UIContents = {hudControl};
        });
        // The first frame lets the components start, which is when the finish line reads the race
        // record and the season.
        engine->Frame(kFrame);
    }

    void Run(float seconds) {
        // Rounded, not truncated: two seconds divided by a float frame can land just under 120,
        // and truncation would then drop a frame.
        int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    // A race in which `cops` in shift bonuses were earned, decided by who enters first.
    void Race(bool playerFirst, int cops = 450) {
        Build();
        // The bonus is added after Build, which creates the score keeper, and before either car
        // enters, so that it is in the total when the result is worked out.
        score->AddCops(cops);
        if (playerFirst) {
            finish->OnTriggerEnter(*playerBody);
            finish->OnTriggerEnter(*enemyBody);
        } else {
            finish->OnTriggerEnter(*enemyBody);
            finish->OnTriggerEnter(*playerBody);
        }
        // Two seconds covers the delayed steps, such as the engine sound that goes silent one
        // second after the finish.
        Run(2.0f);
    }

    // These point into the scene of the latest Build, which reassigns all of them. A test that
    // races several times must read what it needs before the next race.
    RequestLog* ads = nullptr;
    RequestLog* timed = nullptr;
    FF_DragCarController* player = nullptr;
    FF_DragAIController* enemy = nullptr;
    Collider* playerBody = nullptr;
    Collider* enemyBody = nullptr;
    AudioSource* engineSound = nullptr;
    ScoreManager* score = nullptr;
    FinishLine* finish = nullptr;
    GameObject* hudControl = nullptr;
};

TEST_F(FinishLineTest, FirstRunReadsTheRecordAndTheSeason) {
    GameManager::isGold = true;
    GameManager::AlreadyPlayed = true;
    ProfileStore::SetString(keys::kSeasonActivated, "Yes");
    ProfileStore::SetString(keys::kPrestige, "Prestige2");
    Build();
    EXPECT_TRUE(finish->isGold);
    EXPECT_TRUE(finish->AlreadyPlayed);
    EXPECT_EQ(finish->Prestige, "Prestige2");
    EXPECT_TRUE(GameManager::isSeason);
    // The fixture never assigns FullScreenAd, so the finish line has to find the ad object itself.
    EXPECT_EQ(finish->FullScreenAd.Get(), ads->gameObject());
    EXPECT_EQ(timed->requests, std::vector<std::string>{"ShowBottom"});
}

TEST_F(FinishLineTest, PlayerFirstWinsAndStopsEverything) {
    GameManager::myBonus = 3000;
    // The default 450 in shift bonuses joins the 3000 race bonus, which gives the 3450 expected in
    // the total label.
    Race(true);
    EXPECT_EQ(finish->RaceResult, "Win");
    EXPECT_TRUE(finish->win);
    EXPECT_EQ(finish->FinishTitle->text, "SUCCESS");
    EXPECT_EQ(finish->BonusLabel->text, "3000");
    EXPECT_EQ(finish->CopsLabel->text, "450");
    EXPECT_EQ(finish->TotalLabel->text, "3450");
    // The mod points are compared with the score keeper's own figure, since the fixture sets no
    // amount for them.
    EXPECT_EQ(finish->ModsLabel->text, std::to_string(score->DriftScore));
    EXPECT_TRUE(player->isHandbrake);
    EXPECT_TRUE(enemy->isHandbrake);
    EXPECT_TRUE(finish->myMeter->RaceEnded);
    EXPECT_TRUE(finish->EnemyMeter->RaceEnded);
    EXPECT_FLOAT_EQ(finish->EnemyMeter->MeterSpeed, 120);
    EXPECT_FALSE(hudControl->ActiveSelf());
    EXPECT_TRUE(finish->FinishMenu->ActiveSelf());
    EXPECT_TRUE(finish->Totalbase->ActiveSelf());
    EXPECT_TRUE(finish->FinishCam->ActiveSelf());
    EXPECT_TRUE(engineSound->mute) << "the engine falls silent a second after the finish";
    EXPECT_TRUE(Log::Contains("Triggered"));
}

TEST_F(FinishLineTest, OpponentFirstLosesEvenThoughThePlayerOpensTheMenu) {
    GameManager::myBonus = 3000;
    Build();
    score->AddCops(225);
    // The opponent's entry fixes the result and brakes only its own car's side of the race; the
    // menu stays shut until the player enters.
    finish->OnTriggerEnter(*enemyBody);
    EXPECT_EQ(finish->RaceResult, "Lose");
    EXPECT_TRUE(enemy->isHandbrake);
    EXPECT_FALSE(finish->FinishMenu->ActiveSelf()) << "the menu waits for the player's car";
    finish->OnTriggerEnter(*playerBody);
    Run(1.0f);
    // The later entry must not overwrite the result. The 3000 bonus is dropped to 0, which leaves
    // the 225 in shift bonuses as the whole earnings.
    EXPECT_EQ(finish->RaceResult, "Lose");
    EXPECT_FALSE(finish->win);
    EXPECT_EQ(finish->FinishTitle->text, "FAILED");
    EXPECT_EQ(finish->myBonus, 0);
    EXPECT_EQ(finish->TotalEarnings, 225);
    EXPECT_TRUE(finish->FinishMenu->ActiveSelf());
}

TEST_F(FinishLineTest, CameraTriggerOnlySwitchesCameras) {
    Build();
    // With camTrigger set, the same component is just a camera switch: the enemy's entry leaves
    // the result alone, and the player's entry turns on FinishCam without braking the car or
    // deciding anything.
    finish->camTrigger = true;
    finish->OnTriggerEnter(*enemyBody);
    EXPECT_EQ(finish->RaceResult, "NoResult");
    finish->OnTriggerEnter(*playerBody);
    EXPECT_TRUE(finish->FinishCam->ActiveSelf());
    EXPECT_FALSE(player->isHandbrake);
    EXPECT_EQ(finish->RaceResult, "NoResult");
}

TEST_F(FinishLineTest, LossPaysShiftBonusesAndModPointsOnly) {
    GameManager::myBonus = 3000;
    GameManager::isGold = true;
    GameManager::GoldAmount = 5;
    ProfileStore::SetInt(keys::kMoney, 1000);
    ProfileStore::SetInt(keys::kModPoints, 40);
    // The stored 1000 grows by the 565 in shift bonuses to 1565. The 3000 race bonus and the 5
    // gold are set up only to show that a loss pays neither.
    Race(false, 565);
    // Read before saving, so the stored 40 mod points can be checked to grow by exactly this
    // amount, once.
    int drift = score->DriftScore;
    finish->SaveScore();
    finish->SaveScore();  // a second press pays nothing more
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 1565);
    EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), 40 + drift);
    EXPECT_EQ(ProfileStore::GetInt(keys::kGold), 0);
    // After a loss, saving goes straight to the garage and the reward screen stays hidden.
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
    EXPECT_TRUE(GameManager::FromStory);
    EXPECT_FALSE(finish->RewardScreen->ActiveSelf());
}

TEST_F(FinishLineTest, FirstGoldWinPaysGoldAndAReplayDoesNot) {
    for (bool replay : {false, true}) {
        // Each pass needs an empty profile. The first win stores 5 gold, which would otherwise
        // still be there when the replay is expected to show 0.
        FreshProfile();
        GameManager::isGold = true;
        GameManager::GoldAmount = 5;
        GameManager::AlreadyPlayed = replay;
        Race(true);
        finish->SaveScore();
        EXPECT_EQ(ProfileStore::GetInt(keys::kGold), replay ? 0 : 5) << replay;
        EXPECT_EQ(finish->GoldLabel->text, replay ? "" : "5");
    }
}

TEST_F(FinishLineTest, StoryWinAdvancesOnceAndAReplayPaysWithoutAdvancing) {
    struct Case {
        int missionIndex;
        int currentBefore;
        int currentAfter;
        bool marked;
    };
    // The counter moves by one when the mission index is at or above it, not to the index plus
    // one: winning mission 6 with the counter at 4 gives 5. Mission 2 with the counter at 4 is a
    // replay, so neither the counter nor the mission's own Win mark is written.
    const Case cases[] = {{4, 4, 5, true}, {2, 4, 4, false}, {6, 4, 5, true}};
    for (const Case& c : cases) {
        FreshProfile();
        ProfileStore::SetInt(keys::kCurrentMission, c.currentBefore);
        GameManager::GameType = "Mission";
        GameManager::MissionIndex = c.missionIndex;
        GameManager::MissionName = "Chapter1Mission" + std::to_string(c.missionIndex);
        GameManager::myBonus = 2000;
        Race(true);
        finish->SaveScore();
        EXPECT_EQ(ProfileStore::GetInt(keys::kCurrentMission), c.currentAfter) << c.missionIndex;
        EXPECT_EQ(ProfileStore::GetString(GameManager::MissionName), c.marked ? "Win" : "") << c.missionIndex;
        // The sum is the 2000 race bonus plus the default 450 in shift bonuses.
        EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 2450) << "a replay still pays";
        EXPECT_TRUE(GameManager::FromStory);
        EXPECT_FALSE(GameManager::FromSeries);
        // A win swaps the finish menu for the reward screen, where a loss would load the garage.
        EXPECT_TRUE(finish->RewardScreen->ActiveSelf());
        EXPECT_FALSE(finish->FinishMenu->ActiveSelf());
    }
}

TEST_F(FinishLineTest, SeriesWinAdvancesThePrestigeCounterAndReportsTheTask) {
    ProfileStore::SetString(keys::kPrestige, "Prestige1");
    // The series counter is stored under a key that ends in the prestige name, so the profile's
    // prestige and this key must agree. The win takes it from 2 to 3.
    ProfileStore::SetInt("CurrentSeriesMissionPrestige1", 2);
    GameManager::isSeries = true;
    GameManager::MissionIndex = 2;
    GameManager::MissionName = "Series2Prestige1";
    Race(true);
    finish->SaveScore();
    EXPECT_EQ(ProfileStore::GetInt("CurrentSeriesMissionPrestige1"), 3);
    EXPECT_EQ(ProfileStore::GetString("Series2Prestige1"), "Win");
    EXPECT_TRUE(GameManager::FromSeries);
    EXPECT_FALSE(GameManager::FromStory);
    // The timed reward also receives requests when the scene starts, so only the last one is
    // checked.
    EXPECT_EQ(timed->requests.back(), "CarSeriesTaskCompleted");
}

TEST_F(FinishLineTest, ReturnFlagsByRaceType) {
    struct Case {
        const char* type;
        bool series;
        bool won;
        bool story, fromSeries, multi;
        const char* task;  // reported to the timed reward, or ""
    };
    const Case cases[] = {
        {"TestDrive", false, true, false, false, false, ""},
        {"TestDrive", false, false, false, false, false, ""},
        {"Multiplayer", false, true, false, false, true, "MultiplayerTaskCompleted"},
        {"Multiplayer", false, false, false, false, true, "MultiplayerTaskCompleted"},
        // Story and series results leave the online flag as the last race left it.
        {"Mission", true, false, false, true, true, "CarSeriesTaskCompleted"},
        {"Mission", false, false, true, false, true, ""},
    };
    for (const Case& c : cases) {
        FreshProfile();
        // All three flags start true, so a false afterwards shows that saving cleared the flag,
        // and a true in a story or series row shows that the online flag was left untouched.
        GameManager::FromStory = GameManager::FromSeries = GameManager::FromMultiplayer = true;
        GameManager::GameType = c.type;
        GameManager::isSeries = c.series;
        Race(c.won);
        finish->SaveScore();
        std::string what = std::string(c.type) + (c.won ? " won" : " lost");
        EXPECT_EQ(GameManager::FromStory, c.story) << what;
        EXPECT_EQ(GameManager::FromSeries, c.fromSeries) << what;
        EXPECT_EQ(GameManager::FromMultiplayer, c.multi) << what;
        // An empty task string means that no task is reported, and the last request is then the
        // one that hides the bottom banner.
        EXPECT_EQ(timed->requests.back(), *c.task ? c.task : "HideBottom") << what;
    }
}

TEST_F(FinishLineTest, SeasonPointsScaleWithTheTier) {
    struct Case {
        int tier;
        int lo, hi;
    };
    // The multipliers follow from the rows: tier -1 gives nothing, tiers 0 and 3 give the draw
    // itself, 4 and 5 three times, 6 and 8 five times, 9 and 14 eight times. For example, a draw
    // of 799 at tier 5 gives 2397 and at tier 9 gives 6392.
    const Case cases[] = {{-1, 0, 0},      {0, 400, 799},   {3, 400, 799},   {4, 1200, 2397}, {5, 1200, 2397},
                          {6, 2000, 3995}, {8, 2000, 3995}, {9, 3200, 6392}, {14, 3200, 6392}};
    for (const Case& c : cases) {
        EXPECT_EQ(FinishLine::SeasonPoints(c.tier, 400), c.lo) << c.tier;
        EXPECT_EQ(FinishLine::SeasonPoints(c.tier, 799), c.hi) << c.tier;
    }
    // Through a won race: the draw stays within its tier's range and replaces the stored points.
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 60; ++i) {
        FreshProfile();
        ProfileStore::SetString(keys::kSeasonActivated, "Yes");
        ProfileStore::SetInt(keys::SeasonTierKey(1), 9);
        // This exceeds the highest possible award, so if points were added to the stored value and
        // not put in its place, the upper limit below would fail.
        ProfileStore::SetInt(keys::kCurrentPoints, 99999);
        Race(true);
        finish->SaveScore();
        int points = ProfileStore::GetInt(keys::kCurrentPoints);
        // Tier 9 multiplies by 8, so any award must divide by 8.
        EXPECT_EQ(points % 8, 0);
        lo = std::min(lo, points);
        hi = std::max(hi, points);
    }
    EXPECT_GE(lo, 3200);
    EXPECT_LE(hi, 6392);
    // These limits match draws of 500 and 700 before the factor of 8. Over 60 races the draws must
    // reach both ends of the range, so a fixed or narrow draw fails.
    EXPECT_LT(lo, 4000);
    EXPECT_GT(hi, 5600);
}

TEST_F(FinishLineTest, NoSeasonPointsWithoutAnActiveSeasonOrAfterALoss) {
    ProfileStore::SetString(keys::kSeasonActivated, "Yes");
    // A completed season blocks the points even though the season is also marked active and the
    // race is won.
    ProfileStore::SetString(keys::kSeasonCompleted, "Yes");
    Race(true);
    finish->SaveScore();
    // Checking for the key is stricter than checking for 0: nothing at all may be written.
    EXPECT_FALSE(ProfileStore::HasKey(keys::kCurrentPoints));
    // Clears the completed mark, so that in the second half the loss is the only thing that can
    // hold the points back.
    FreshProfile();
    ProfileStore::SetString(keys::kSeasonActivated, "Yes");
    Race(false);
    finish->SaveScore();
    EXPECT_FALSE(ProfileStore::HasKey(keys::kCurrentPoints));
}

TEST_F(FinishLineTest, AndroidAlternatesTheInterstitialEveryFifthFinish) {
    Application::SetPlatform(PlatformKind::Android);
    std::vector<std::string> requests;
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        // Wins and losses take turns, which shows that the request does not depend on the result.
        // The profile is kept between races because the counter is stored in it.
        Race(i % 2 == 0);
        // Both cars enter in every race, yet exactly one request may go out.
        ASSERT_EQ(ads->requests.size(), 1u);
        requests.push_back(ads->requests[0]);
        counts.push_back(ProfileStore::GetInt(keys::kAdCount));
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"ShowBanner", "ShowBanner", "ShowBanner", "ShowBanner",
                                                  "ShowKavorBanner", "ShowBanner"}));
    // The first finish leaves the counter at 0, the next three raise it to 3, and the fifth asks
    // for the other placement and puts it back to 0.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(FinishLineTest, DesktopAsksForNoInterstitial) {
    Race(true);
    EXPECT_TRUE(ads->requests.empty());
    // On desktop the counter is not even created, while the totals still appear, so the result
    // display does not wait for an ad.
    EXPECT_FALSE(ProfileStore::HasKey(keys::kAdCount));
    EXPECT_TRUE(finish->Totalbase->ActiveSelf());
}

}  // namespace
}  // namespace sl
