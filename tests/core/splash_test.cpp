#include "core/splash.h"

#include "ads/app_open_ad_controller.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/ads/house_ads.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"

#include "core_fixture.h"

namespace sl {
namespace {

class SplashTest : public test::CoreTest {
protected:
    SplashTest() {
        engine->AddSystem(&ads);
        AdSdk::SetCurrent(&ads);
    }
    ~SplashTest() override { AdSdk::SetCurrent(nullptr); }

    struct Screens {
        GameObject* company;
        GameObject* game;
        GameObject* disclaimer;
        GameObject* welcome;
        Splash* splash;
        AppOpenAdController* appOpen;
    };
    // One launch: the start scene's objects as its builder makes them.
    Screens Launch() {
        Screens s{};
        engine->BuildBatch([&] {
            s.company = GameObject::Create("CompanyLogo");
            s.game = GameObject::Create("GameLogo");
            s.disclaimer = GameObject::Create("Disclaimer");
            s.welcome = GameObject::Create("WelcomeScreen");
            for (GameObject* o : {s.game, s.disclaimer, s.welcome}) o->SetActive(false);
            s.appOpen = GameObject::Create("Interstitial Ad")->AddComponent<AppOpenAdController>();
            s.appOpen->AppOpenID = "app-open";
            s.splash = GameObject::Create("Splash")->AddComponent<Splash>();
            s.splash->CompanyLogo = s.company;
            s.splash->GameLogo = s.game;
            s.splash->Disclaimer = s.disclaimer;
            s.splash->WelcomeScreen = s.welcome;
            s.splash->AppOpen = s.appOpen;
        });
        return s;
    }

    HouseAds ads;
};

TEST_F(SplashTest, FirstLaunchCountsZeroAndEndsOnTheWelcomeScreen) {
    Screens s = Launch();
    EXPECT_EQ(Time::targetFrameRate, 144);
    engine->Frame(kFrame);
    EXPECT_TRUE(ProfileStore::HasKey(keys::kGameStarted));
    EXPECT_EQ(ProfileStore::GetInt(keys::kGameStarted), 0);
    EXPECT_EQ(s.splash->gameStarted, 0);

    Run(2.9f);
    EXPECT_TRUE(s.company->ActiveSelf());
    EXPECT_FALSE(s.game->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(s.company->ActiveSelf());
    EXPECT_TRUE(s.game->ActiveSelf());
    int loadsBefore = ads.LoadRequests(AdFormat::AppOpen);
    Run(3.0f);
    EXPECT_FALSE(s.game->ActiveSelf());
    EXPECT_TRUE(s.welcome->ActiveSelf());
    EXPECT_FALSE(s.disclaimer->ActiveSelf());
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), loadsBefore + 1) << "asked for an app-open ad, none was ready";
}

TEST_F(SplashTest, LaterLaunchesCountUpAndShowTheDisclaimerOnceTheWelcomeRaceWasWon) {
    struct Case {
        bool welcomeDone;
        int startsBefore;
        bool disclaimer;
    } cases[] = {{false, 0, false}, {true, 0, true}, {true, 4, true}};
    for (const Case& c : cases) {
        FreshProfile();
        ProfileStore::SetInt(keys::kGameStarted, c.startsBefore);
        if (c.welcomeDone) ProfileStore::SetString(keys::kWelcome, keys::kDone);
        Screens s = Launch();
        Run(6.1f);
        EXPECT_EQ(s.splash->gameStarted, c.startsBefore);
        EXPECT_EQ(ProfileStore::GetInt(keys::kGameStarted), c.startsBefore + 1);
        EXPECT_EQ(s.disclaimer->ActiveSelf(), c.disclaimer);
        EXPECT_EQ(s.welcome->ActiveSelf(), !c.disclaimer);
        for (GameObject* o :
             {s.company, s.game, s.disclaimer, s.welcome, s.splash->gameObject(), s.appOpen->gameObject()})
            Destroy(o);
        engine->Frame(kFrame);
    }
}

TEST_F(SplashTest, ShowsAReadyAppOpenAdAfterTheLogos) {
    ads.Settings().loadLatency = 0.1f;
    Screens s = Launch();
    s.appOpen->LoadAppOpenAd();
    Run(6.1f);
    ASSERT_NE(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.Shows(AdFormat::AppOpen), 1);
}

TEST_F(SplashTest, LoadGarageGoesThroughTheLoadingScreen) {
    Screens s = Launch();
    GameManager::DontShow = true;
    s.splash->gameObject()->SendMessage("LoadGarage");
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
}

}  // namespace
}  // namespace sl
