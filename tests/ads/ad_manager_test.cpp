#include "ads/ad_manager.h"

#include "ads/app_open_ad_controller.h"
#include "platform/ads/house_ad_card.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() : ads(Settings()) {
        engine.AddSystem(&ads);
        AdSdk::SetCurrent(&ads);
        GameObject* obj = GameObject::Create("Interstitial Ad");
        manager = obj->AddComponent<AdManager>();
        manager->FullScreenID = "fullscreen-unit";
        manager->TestID = "fullscreen-test";
        open = obj->AddComponent<AppOpenAdController>();
        open->AppOpenID = "appopen-unit";
    }
    ~AdManagerTest() override {
        AdSdk::SetCurrent(nullptr);
        engine.RemoveSystem(&ads);
    }
    static HouseAdsSettings Settings() {
        HouseAdsSettings s;
        s.initLatency = 0.1f;
        s.loadLatency = 0.2f;
        return s;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }
    void CloseCard() {
        ASSERT_NE(ads.ShownCard(), nullptr);
        ads.ShownCard()->GetComponent<HouseAdCard>()->Close();
    }
    std::string ShownKind() {
        GameObject* c = ads.ShownCard();
        return c ? c->GetComponent<HouseAdCard>()->KindName : "";
    }

    Engine engine;
    HouseAds ads;
    AdManager* manager = nullptr;
    AppOpenAdController* open = nullptr;
};

TEST_F(AdManagerTest, StartInitialisesAndLoadsOneOfEachPerAdapter) {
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
    Time::timeScale = 0.0f;  // the race is paused under the ad
    CloseCard();
    Run(0.1f);
    EXPECT_FALSE(manager->interstitial) << "the shown ad is gone";
    Run(3.0f);
    EXPECT_TRUE(manager->interstitial) << "the next one loaded";
    EXPECT_TRUE(open->suppressAppOpenAd) << "frozen game time holds the switch";
    engine.AppPause(true);
    engine.AppPause(false);
    EXPECT_EQ(ads.ShownCard(), nullptr) << "no app-open ad while suppressed";

    Time::timeScale = 1.0f;
    Run(1.4f);
    EXPECT_TRUE(open->suppressAppOpenAd);
    Run(0.2f);
    EXPECT_FALSE(open->suppressAppOpenAd);
    engine.AppPause(true);
    EXPECT_EQ(ads.ShownCard(), nullptr) << "pausing shows nothing";
    engine.AppPause(false);
    EXPECT_EQ(ShownKind(), "AppOpen");
}

TEST_F(AdManagerTest, AnotherFullScreenAdKeepsTheSwitchOnThroughAnEarlierPendingReset) {
    Run(0.5f);
    manager->ShowBanner();
    CloseCard();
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
    ads.Load(AdFormat::Rewarded, "rewarded-unit", [&](std::shared_ptr<Ad> ad, const AdError*) { rewarded = ad; });
    Run(0.3f);
    ASSERT_TRUE(rewarded);
    rewarded->Show([](const AdReward&) {});
    EXPECT_FALSE(open->suppressAppOpenAd);
    Run(5.5f);
    CloseCard();
    Run(0.1f);
    EXPECT_FALSE(open->suppressAppOpenAd);
    engine.AppPause(true);
    engine.AppPause(false);
    EXPECT_EQ(ShownKind(), "AppOpen");
}

TEST_F(AdManagerTest, UnfilledAppOpenRequestLoadsInsteadOfShowing) {
    ads.Settings().fillRate = 0.0f;
    Run(0.5f);
    int before = ads.LoadRequests(AdFormat::AppOpen);
    open->ShowAppOpenAd();
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), before + 1);
}

TEST_F(AdManagerTest, ReturnFromAdLiftsSuppressionLater) {
    open->suppressAppOpenAd = true;
    open->gameObject()->SendMessage("ReturnFromAd");
    Run(1.4f);
    EXPECT_TRUE(open->suppressAppOpenAd);
    Run(0.2f);
    EXPECT_FALSE(open->suppressAppOpenAd);
}

TEST_F(AdManagerTest, ConsentStepShowsTheFormWhenOneIsRequired) {
    ads.Settings().consentRequired = true;
    ads.Settings().adapters = {};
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
