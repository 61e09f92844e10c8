/*
 * Drives the full-screen and app-open ad components through a real engine, with house ads as the
 * provider and simulated frames instead of waiting. The fixture puts both components on one
 * object; each test then steps frames, shows or closes cards, or sends the app away and back, and
 * reads the outcome from the card on screen, the load counts and the suppression switch. Much of
 * it turns on two clocks: ads load and close by frames that run even when the game is stopped,
 * while the suppression switch is lifted by game time. The last test does without a provider
 * altogether.
 */
#include "ads/ad_manager.h"

#include "ads/app_open_ad_controller.h"
#include "platform/ads/house_ad_card.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a race under the ad: what game time, physics steps, keys and pause reports reach it.
class RaceProbe : public Component {
    // Update adds up scaled time and key-down edges, FixedUpdate counts physics steps, and the
    // pause reports are kept in order, so a test can compare values from before, during and after
    // an ad.
    SL_COMPONENT(RaceProbe)
public:
    double gameTime = 0;
    int fixedSteps = 0;
    int nitroPresses = 0;
    std::vector<bool> pauses;
    void Update() override {
        gameTime += Time::deltaTime;
        nitroPresses += Input::GetKeyDown(Key::N);
    }
    void FixedUpdate() override { ++fixedSteps; }
    void OnAppPause(bool paused) override { pauses.push_back(paused); }
};
SL_REGISTER(RaceProbe)
void RaceProbe::Reflect(ClassInfo<RaceProbe>& c) { c.Name("RaceProbe"); }

class AdManagerTest : public ::testing::Test {
protected:
    // The two latencies add up to 0.3 s, so the 0.5 s that most tests run first is enough for
    // initialisation and the first loads.
    AdManagerTest() : ads(Settings()) {
        Input::Reset();
        engine.AddSystem(&input);
        engine.AddSystem(&ads);
        // The provider is made current before the components are added, so it is in place when
        // they start in the first frame.
        AdSdk::SetCurrent(&ads);
        GameObject* obj = GameObject::Create("Interstitial Ad");
        manager = obj->AddComponent<AdManager>();
        manager->FullScreenID = "fullscreen-unit";
        manager->TestID = "fullscreen-test";
        open = obj->AddComponent<AppOpenAdController>();
        open->AppOpenID = "appopen-unit";
    }
    // The provider is detached and taken out of the engine while both still exist, since `ads` is
    // destroyed before `engine`. Time scale and input are shared by the whole process, so they are
    // put back for the next test.
    ~AdManagerTest() override {
        AdSdk::SetCurrent(nullptr);
        engine.RemoveSystem(&ads);
        Time::timeScale = 1.0f;
        Input::Reset();
    }
    static HouseAdsSettings Settings() {
        HouseAdsSettings s;
        s.initLatency = 0.1f;
        s.loadLatency = 0.2f;
        return s;
    }
    void Run(float seconds) {
        // The small margin keeps rounding in the summed `t` from adding a frame: 0.5 s gives 30
        // frames, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }
    // A failed ASSERT leaves only this helper, not the calling test, but it does keep the missing
    // card from being dereferenced.
    void CloseCard() {
        ASSERT_NE(ads.ShownCard(), nullptr);
        ads.ShownCard()->GetComponent<HouseAdCard>()->Close();
    }
    std::string ShownKind() {
        GameObject* c = ads.ShownCard();
        return c ? c->GetComponent<HouseAdCard>()->KindName : "";
    }

    Engine engine;
    InputSystem input;
    HouseAds ads;
    AdManager* manager = nullptr;
    AppOpenAdController* open = nullptr;
};

TEST_F(AdManagerTest, StartInitialisesAndLoadsOneOfEachPerAdapter) {
    // Changed before the first frame, because starting up is what reads it. Two adapters mean two
    // loads of each format.
    ads.Settings().adapters = {"first", "second"};
    manager->TestAds = true;
    Run(0.5f);
    EXPECT_EQ(manager->FullScreenID, "fullscreen-test");
    EXPECT_TRUE(manager->gameObject()->DontDestroy());
    EXPECT_EQ(manager->AppOpen.Get(), open);
    EXPECT_EQ(ads.LoadRequests(AdFormat::FullScreen), 2);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), 2);
    ASSERT_TRUE(manager->interstitial);
    EXPECT_EQ(manager->interstitial->AdUnitId(), "fullscreen-test");
    ASSERT_TRUE(open->appOpenAd);
    EXPECT_EQ(open->appOpenAd->AdUnitId(), "appopen-unit");
}

TEST_F(AdManagerTest, ShowWithNoAdReadyLoadsOneAndTheNextShowShowsIt) {
    // An empty adapter list removes the start-up loads, so the single request counted below can
    // only come from the show.
    ads.Settings().adapters = {};  // nothing loaded at start
    Run(0.5f);
    ASSERT_FALSE(manager->interstitial);
    manager->gameObject()->SendMessage("ShowBanner");
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_FALSE(open->suppressAppOpenAd);
    EXPECT_EQ(ads.LoadRequests(AdFormat::FullScreen), 1);
    Run(0.3f);
    ASSERT_TRUE(manager->interstitial);
    manager->gameObject()->SendMessage("ShowKavorBanner");
    EXPECT_EQ(ShownKind(), "FullScreen");
    EXPECT_TRUE(open->suppressAppOpenAd);
}

TEST_F(AdManagerTest, ClosingLoadsTheNextAdAndLiftsSuppressionAfterOneAndAHalfSecondsOfGameTime) {
    Run(0.5f);
    manager->ShowBanner();
    Run(0.2f);
    // With the time scale at 0 the next ad still loads, but the 1.5 s countdown to lifting the
    // suppression cannot advance.
    Time::timeScale = 0.0f;  // the race is paused under the ad
    CloseCard();
    Run(0.1f);
    EXPECT_FALSE(manager->interstitial) << "the shown ad is gone";
    Run(3.0f);
    EXPECT_TRUE(manager->interstitial) << "the next one loaded";
    EXPECT_TRUE(open->suppressAppOpenAd) << "frozen game time holds the switch";
    // Leaving and returning to the app is what would normally bring up an app-open ad.
    engine.AppPause(true);
    engine.AppPause(false);
    EXPECT_EQ(ads.ShownCard(), nullptr) << "no app-open ad while suppressed";

    Time::timeScale = 1.0f;
    // 1.4 s and then 0.2 s bracket the 1.5 s delay: still suppressed at 1.4 s, lifted by 1.6 s.
    Run(1.4f);
    EXPECT_TRUE(open->suppressAppOpenAd);
    Run(0.2f);
    EXPECT_FALSE(open->suppressAppOpenAd);
    engine.AppPause(true);
    EXPECT_EQ(ads.ShownCard(), nullptr) << "pausing shows nothing";
    engine.AppPause(false);
    EXPECT_EQ(ShownKind(), "AppOpen");
}

TEST_F(AdManagerTest, AnAdOnScreenPausesTheGameUntilItCloses) {
    auto* race = GameObject::Create("Race")->AddComponent<RaceProbe>();
    Run(0.5f);
    manager->ShowBanner();  // over a running race
    // One frame lets the engine take up the pause and report it to the probe before the reference
    // values are read.
    engine.Frame(kFrame);
    EXPECT_TRUE(engine.PausedBy(PauseCause::Ad));
    EXPECT_EQ(race->pauses, std::vector<bool>({true}));
    const double frozenAt = race->gameTime;
    const int steps = race->fixedSteps;
    const float clock = Time::time;
    // The key goes down under the ad and is never released, so the race must see no press now and
    // none after the close.
    Input::PushKey(Key::N, true);
    Run(2.0f);
    EXPECT_EQ(race->gameTime, frozenAt) << "no game time passes under the ad";
    EXPECT_EQ(race->fixedSteps, steps);
    EXPECT_EQ(Time::time, clock);
    EXPECT_EQ(race->nitroPresses, 0) << "the keys are the ad's";
    // The ad's pause is separate from the time scale, which stays at 1 throughout.
    EXPECT_EQ(Time::timeScale, 1.0f);
    CloseCard();
    Run(2 * kFrame);
    EXPECT_FALSE(engine.Paused());
    EXPECT_EQ(race->pauses, std::vector<bool>({true, false}));
    Run(0.5f);
    // The tolerance of 0.02 s is a little over one frame, for the frame in which the pause ends.
    EXPECT_NEAR(race->gameTime - frozenAt, 0.5, 0.02);
    EXPECT_EQ(race->nitroPresses, 0) << "a key held through the ad is no new press";
    EXPECT_EQ(ads.ShownCard(), nullptr) << "its own resume brings no app-open ad";
}

TEST_F(AdManagerTest, ClosingTheAdLeavesThePauseMenusTimeScaleAlone) {
    Run(0.5f);
    // As the pause menu does: ask for the ad, then stop the race's clock.
    manager->ShowBanner();
    Time::timeScale = 0.0f;
    Run(0.5f);
    CloseCard();
    Run(0.5f);
    EXPECT_FALSE(engine.Paused());
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(AdManagerTest, TheCardTakesEnterAsItsButtonFromTheFrameAfterItCameUp) {
    Run(0.5f);
    Input::PushKey(Key::Enter, true);
    engine.Frame(kFrame);
    manager->ShowBanner();  // asked for in the frame Enter went down
    // Enter is released without closing the card, which shows that the press made before the card
    // came up does not count as its button. The second press does.
    Input::PushKey(Key::Enter, false);
    engine.Frame(kFrame);
    EXPECT_EQ(ShownKind(), "FullScreen");
    Input::PushKey(Key::Enter, true);
    engine.Frame(kFrame);
    EXPECT_EQ(ads.ShownCard(), nullptr);
}

TEST_F(AdManagerTest, AppOpenAdOnReturnCoversAFrozenRaceAndItsCloseBringsNoOther) {
    auto* race = GameObject::Create("Race")->AddComponent<RaceProbe>();
    Run(0.5f);
    engine.AppPause(true);
    engine.AppPause(false);
    ASSERT_EQ(ShownKind(), "AppOpen");
    engine.Frame(kFrame);
    const double frozenAt = race->gameTime;
    Run(1.0f);
    EXPECT_EQ(race->gameTime, frozenAt);
    // Counted before the close, so that both the replacement load and any load caused by the
    // resume would show up in the difference.
    const int loads = ads.LoadRequests(AdFormat::AppOpen);
    CloseCard();
    Run(1.0f);
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), loads + 1) << "one load after the close, none from the resume";
    EXPECT_GT(race->gameTime, frozenAt + 0.9);
}

TEST_F(AdManagerTest, ASecondShowWhileAnAdIsUpIsIgnored) {
    Run(0.5f);
    manager->ShowBanner();
    GameObject* card = ads.ShownCard();
    ASSERT_NE(card, nullptr);
    const int loads = ads.LoadRequests(AdFormat::FullScreen);
    manager->gameObject()->SendMessage("ShowKavorBanner");
    // Neither a second show nor a direct load may add a request while the ad is up.
    manager->gameObject()->SendMessage("LoadAd");
    Run(0.5f);
    EXPECT_EQ(ads.ShownCard(), card) << "the ad on screen stays";
    EXPECT_EQ(ads.LoadRequests(AdFormat::FullScreen), loads);
    CloseCard();
    // Long enough for both the 1.5 s reset and the load of the next ad.
    Run(1.7f);
    EXPECT_FALSE(open->suppressAppOpenAd) << "its close event came, so the switch was reset";
    EXPECT_TRUE(manager->interstitial);
    open->ShowAppOpenAd();
    card = ads.ShownCard();
    ASSERT_EQ(ShownKind(), "AppOpen");
    open->ShowAppOpenAd();
    open->LoadAppOpenAd();
    Run(0.5f);
    EXPECT_EQ(ads.ShownCard(), card);
}

TEST_F(AdManagerTest, AnotherFullScreenAdKeepsTheSwitchOnThroughAnEarlierPendingReset) {
    Run(0.5f);
    manager->ShowBanner();
    CloseCard();
    // About one second of the first reset is still to come when the second ad is shown. The switch
    // must stay on for as long as that ad is up.
    Run(0.5f);  // reset pending, next ad loaded
    ASSERT_TRUE(manager->interstitial);
    manager->ShowBanner();
    Run(2.0f);
    EXPECT_TRUE(open->suppressAppOpenAd);
}

TEST_F(AdManagerTest, FailedShowLoadsTheNextAndLeavesSuppressionOn) {
    Run(0.5f);
    ads.Settings().fillRate = 1.0f;
    // An app-open card already on screen makes the full-screen show fail.
    open->ShowAppOpenAd();
    ASSERT_EQ(ShownKind(), "AppOpen");
    int loadsBefore = ads.LoadRequests(AdFormat::FullScreen);
    manager->ShowBanner();
    Run(0.1f);
    // The failed show asks for one replacement. Suppression stays on, even after the app-open card
    // is closed further down, because no full-screen ad has closed.
    EXPECT_EQ(ads.LoadRequests(AdFormat::FullScreen), loadsBefore + 1);
    EXPECT_TRUE(open->suppressAppOpenAd);
    CloseCard();
    Run(0.5f);
    EXPECT_TRUE(open->appOpenAd) << "a closed app-open ad is replaced";
    EXPECT_TRUE(open->suppressAppOpenAd);
}

TEST_F(AdManagerTest, RewardedAdsLeaveTheSuppressionSwitchAlone) {
    Run(0.5f);
    std::shared_ptr<Ad> rewarded;
    // The callback writes to the local `rewarded`, so the load has to finish within this test; the
    // run below covers its 0.2 s latency.
    ads.Load(AdFormat::Rewarded, "rewarded-unit", [&](std::shared_ptr<Ad> ad, const AdError*) { rewarded = ad; });
    Run(0.3f);
    ASSERT_TRUE(rewarded);
    rewarded->Show([](const AdReward&) {});
    EXPECT_FALSE(open->suppressAppOpenAd);
    Run(5.5f);
    CloseCard();
    Run(0.1f);
    EXPECT_FALSE(open->suppressAppOpenAd);
    // An app-open ad appearing on return proves that the switch was never turned on.
    engine.AppPause(true);
    engine.AppPause(false);
    EXPECT_EQ(ShownKind(), "AppOpen");
}

TEST_F(AdManagerTest, UnfilledAppOpenRequestLoadsInsteadOfShowing) {
    // Set before the first frame, so the start-up loads come back empty as well and the show finds
    // nothing to display.
    ads.Settings().fillRate = 0.0f;
    Run(0.5f);
    int before = ads.LoadRequests(AdFormat::AppOpen);
    open->ShowAppOpenAd();
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), before + 1);
}

TEST_F(AdManagerTest, ReturnFromAdLiftsSuppressionLater) {
    open->suppressAppOpenAd = true;
    // Sent by name, with no ad involved: the same 1.5 s delay applies, bracketed by 1.4 s and 1.6
    // s.
    open->gameObject()->SendMessage("ReturnFromAd");
    Run(1.4f);
    EXPECT_TRUE(open->suppressAppOpenAd);
    Run(0.2f);
    EXPECT_FALSE(open->suppressAppOpenAd);
}

TEST_F(AdManagerTest, ConsentStepShowsTheFormWhenOneIsRequired) {
    ads.Settings().consentRequired = true;
    ads.Settings().adapters = {};
    // Lets the 0.1 s initialisation finish before the consent step is asked for.
    Run(0.2f);
    manager->gameObject()->SendMessage("OldStart");
    Run(0.5f);
    EXPECT_EQ(manager->ConsentStep, "form");
    EXPECT_EQ(ShownKind(), "Consent");
    CloseCard();
    Run(0.5f);
    EXPECT_EQ(manager->ConsentStep, "done");
    EXPECT_TRUE(ads.Consent().CanRequestAds());
}

// Built without the fixture, since that installs a provider. Showing, returning to the app and
// running frames must all pass without one and leave both ads unset.
TEST(AdManagerNoProvider, RunsWithoutAnAdProvider) {
    Engine engine;
    AdSdk::SetCurrent(nullptr);
    GameObject* obj = GameObject::Create("Interstitial Ad");
    auto* manager = obj->AddComponent<AdManager>();
    auto* open = obj->AddComponent<AppOpenAdController>();
    engine.Frame(kFrame);
    manager->ShowBanner();
    open->ShowAppOpenAd();
    engine.AppPause(false);
    engine.Frame(kFrame);
    EXPECT_FALSE(manager->interstitial);
    EXPECT_FALSE(open->appOpenAd);
}

}  // namespace
}  // namespace sl
