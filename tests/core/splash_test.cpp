/*
 * Plays the start of the game in simulated time: a company logo for three seconds, a game logo for
 * three more, then a welcome screen or a disclaimer together with a request for an app-open ad.
 * Launch builds the objects, and tests then run frames, press keys or tap. The profile decides the
 * path: the start counter tells a first launch from a later one, and the welcome entry picks the
 * final screen. House ads stand behind the ad interface, so loads and shows can be counted.
 */
#include "core/splash.h"

#include "ads/app_open_ad_controller.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/ads/house_ad_card.h"
#include "platform/ads/house_ads.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/layout.h"

#include "core_fixture.h"

#include <functional>

namespace sl {
namespace {

class SplashTest : public test::CoreTest {
protected:
    SplashTest() {
        // As an engine system the ads advance with the frames, so load latency runs on the same
        // simulated time as the logos.
        engine->AddSystem(&ads);
        AdSdk::SetCurrent(&ads);
    }
    // The global pointer is cleared here because ads is a member and is destroyed right after this
    // body.
    ~SplashTest() override { AdSdk::SetCurrent(nullptr); }

    // Plain pointers to objects the scene holds; they are of no use once those objects are
    // destroyed.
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
        // Splash does part of its work before Launch returns, as the frame rate check in the first
        // test shows, so its links are filled in inside the batch.
        engine->BuildBatch([&] {
            s.company = GameObject::Create("CompanyLogo");
            s.game = GameObject::Create("GameLogo");
            s.disclaimer = GameObject::Create("Disclaimer");
            s.welcome = GameObject::Create("WelcomeScreen");
            // Only the company logo starts visible; Splash switches the others on.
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

std::string ShownKindOf(const HouseAds& ads) {
    GameObject* c = ads.ShownCard();
    // An empty text means that no card is on screen.
    return c ? c->GetComponent<HouseAdCard>()->KindName : "";
}

TEST_F(SplashTest, FirstLaunchCountsZeroAndEndsOnTheWelcomeScreen) {
    Screens s = Launch();
    EXPECT_EQ(Time::targetFrameRate, 144);
    engine->Frame(kFrame);
    EXPECT_TRUE(ProfileStore::HasKey(keys::kGameStarted));
    // The first launch stores 0, not 1. The missing key marks a first launch, so the key has to be
    // written even though its value is zero.
    EXPECT_EQ(ProfileStore::GetInt(keys::kGameStarted), 0);
    EXPECT_EQ(s.splash->gameStarted, 0);

    // The first switch is due at 3 s: one frame plus 2.9 s is still before it, and 0.2 s more is
    // past it.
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
    // The request at the end of the logos finds no ad and starts one load instead, leaving the
    // screens unaffected.
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), loadsBefore + 1) << "asked for an app-open ad, none was ready";
}

// The component keeps the count it found, while the profile gets that count plus one: 4 stays in
// gameStarted and 5 is stored. Only the welcome entry decides between disclaimer and welcome
// screen, not the number of starts.
TEST_F(SplashTest, LaterLaunchesCountUpAndShowTheDisclaimerOnceTheWelcomeRaceWasWon) {
    struct Case {
        bool welcomeDone;
        int startsBefore;
        bool disclaimer;
        int startsAfter;
    } cases[] = {{false, 0, false, 1},
                 {true, 0, true, 1},
                 {true, 4, true, 5},
                 // A count at the top (an edited save) stays there instead of wrapping to negative.
                 {true, INT_MAX, true, INT_MAX}};
    for (const Case& c : cases) {
        FreshProfile();
        ProfileStore::SetInt(keys::kGameStarted, c.startsBefore);
        if (c.welcomeDone) ProfileStore::SetString(keys::kWelcome, keys::kDone);
        Screens s = Launch();
        // Just past the 6 s at which the second logo ends.
        Run(6.1f);
        EXPECT_EQ(s.splash->gameStarted, c.startsBefore);
        EXPECT_EQ(ProfileStore::GetInt(keys::kGameStarted), c.startsAfter);
        EXPECT_EQ(s.disclaimer->ActiveSelf(), c.disclaimer);
        EXPECT_EQ(s.welcome->ActiveSelf(), !c.disclaimer);
        // Each case launches anew in the same engine, so the old objects are removed, and a frame
        // passes, before the next set is built.
        for (GameObject* o :
             {s.company, s.game, s.disclaimer, s.welcome, s.splash->gameObject(), s.appOpen->gameObject()})
            Destroy(o);
        engine->Frame(kFrame);
    }
}

TEST_F(SplashTest, ShowsAReadyAppOpenAdAfterTheLogos) {
    ads.Settings().loadLatency = 0.1f;
    Screens s = Launch();
    // Nothing in this setup has asked for an ad yet, so the test does. With 0.1 s of latency it is
    // ready long before the logos end.
    s.appOpen->LoadAppOpenAd();
    Run(6.1f);
    ASSERT_NE(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.Shows(AdFormat::AppOpen), 1);
}

// How a player skips the logos, and when.
struct SkipCase {
    const char* name;
    float at;  // seconds into the launch
    enum Way { KeySpace, KeyEscape, PadA, PadStart, TapCompanyLogo, TapGameLogo } way;
};

// Adds a parameter to the splash fixture, so the same body runs once for each entry of kSkipCases.
class SplashSkip : public SplashTest, public ::testing::WithParamInterface<SkipCase> {
protected:
    // Key and pad cases take two frames here. The tap cases look for a child named "Logo", so
    // GiveLogosWidgets must have run first.
    void Press(const SkipCase& c, const Screens& s) {
        // Down for a frame, then up for a frame, as a player's press.
        auto press = [&](const std::function<void(bool)>& push) {
            push(true);
            engine->Frame(kFrame);
            push(false);
            engine->Frame(kFrame);
        };
        switch (c.way) {
            case SkipCase::KeySpace:
                return press([](bool down) { Input::PushKey(Key::Space, down); });
            case SkipCase::KeyEscape:
                return press([](bool down) { Input::PushKey(Key::Escape, down); });
            case SkipCase::PadA:
                return press([](bool down) { Input::PushPadButton(PadButton::A, down); });
            case SkipCase::PadStart:
                return press([](bool down) { Input::PushPadButton(PadButton::Start, down); });
            case SkipCase::TapCompanyLogo:
                return Tap(s.company->transform()->Find("Logo")->gameObject());
            case SkipCase::TapGameLogo:
                return Tap(s.game->transform()->Find("Logo")->gameObject());
        }
    }
    // The logos as widgets a finger can land on.
    static void GiveLogosWidgets(const Screens& s) {
        for (GameObject* logo : {s.company, s.game})
            ui::MakeSprite(logo, "Logo", ui::Centered(300, 120), Color::White());
    }
};

TEST_P(SplashSkip, ALaterLaunchSkipsTheLogosToWhereTheirEndWouldLead) {
    const SkipCase& c = GetParam();
    // Skipping works from the second launch on, so a count has to be in the profile before Launch.
    // The finished welcome leads to the disclaimer.
    ProfileStore::SetInt(keys::kGameStarted, 2);
    ProfileStore::SetString(keys::kWelcome, keys::kDone);
    // Shorter than the earliest skip at 0.5 s, so the ad is ready in each case.
    ads.Settings().loadLatency = 0.1f;
    Screens s = Launch();
    GiveLogosWidgets(s);
    s.appOpen->LoadAppOpenAd();
    Run(c.at);
    // Taken before the press: a skip that finds a ready ad shows it and must not start another
    // load.
    const int loads = ads.LoadRequests(AdFormat::AppOpen);
    Press(c, s);
    EXPECT_FALSE(s.company->ActiveSelf());
    EXPECT_FALSE(s.game->ActiveSelf());
    EXPECT_TRUE(s.disclaimer->ActiveSelf());
    EXPECT_FALSE(s.welcome->ActiveSelf());
    EXPECT_EQ(ProfileStore::GetInt(keys::kGameStarted), 3) << "counted once, as a launch that ran";
    EXPECT_EQ(ads.Shows(AdFormat::AppOpen), 1) << "the ad the end of the logos asks for";
    EXPECT_EQ(ShownKindOf(ads), "AppOpen");
    // Nothing of the logos comes back later: no second ad request, no screen switched again.
    Run(7.0f);
    // Seven more seconds pass both switch times, 3 s and 6 s, even for the earliest skip, so a
    // timer left running would show up here.
    EXPECT_EQ(ads.Shows(AdFormat::AppOpen), 1);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), loads);
    EXPECT_FALSE(s.game->ActiveSelf());
    EXPECT_TRUE(s.disclaimer->ActiveSelf());
}

// Times below 3 s fall in the company logo, times from 3 s to 6 s in the game logo, so both halves
// are skipped from.
const SkipCase kSkipCases[] = {
    {"SpaceDuringTheStudioLogo", 1.0f, SkipCase::KeySpace},
    {"EscapeDuringTheGameLogo", 4.0f, SkipCase::KeyEscape},
    {"PadA", 1.0f, SkipCase::PadA},
    {"PadStart", 3.5f, SkipCase::PadStart},
    {"ClickOnTheStudioLogo", 0.5f, SkipCase::TapCompanyLogo},
    {"ClickOnTheGameLogo", 5.0f, SkipCase::TapGameLogo},
};
// GoogleTest accepts only letters, digits and underscores in these names, so keep the case names
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Ways, SplashSkip, ::testing::ValuesIn(kSkipCases),
                         [](const ::testing::TestParamInfo<SkipCase>& i) { return std::string(i.param.name); });

TEST_F(SplashTest, ASkipBeforeTheAdHasLoadedShowsItWhenItArrivesWithoutAnotherLoad) {
    ProfileStore::SetInt(keys::kGameStarted, 1);
    // The skip comes within the first frames, well before the ad arrives at 0.5 s. The request
    // stays open, and the ad appears by itself once loaded.
    ads.Settings().loadLatency = 0.5f;
    Screens s = Launch();
    s.appOpen->LoadAppOpenAd();  // as the ad object does when the ads start
    engine->Frame(kFrame);
    Input::PushKey(Key::Enter, true);
    engine->Frame(kFrame);
    Input::PushKey(Key::Enter, false);
    EXPECT_TRUE(s.welcome->ActiveSelf());
    EXPECT_EQ(ads.ShownCard(), nullptr) << "nothing loaded yet";
    Run(0.6f);
    EXPECT_EQ(ShownKindOf(ads), "AppOpen");
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), 1) << "the one load a launch that ran would have made";
}

TEST_F(SplashTest, ASkippedLaunchWithNoAdAsksWhenTheLogosWouldHaveEnded) {
    ProfileStore::SetInt(keys::kGameStarted, 1);
    // With a fill rate of zero no load ever brings an ad.
    ads.Settings().fillRate = 0.0f;
    Screens s = Launch();
    s.appOpen->LoadAppOpenAd();
    Run(1.0f);
    Input::PushKey(Key::Space, true);
    // The skip at 1 s does not load again. At 5 s the count is still one, and the second load
    // comes only after 6 s, when the logos would have ended.
    Run(4.0f);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), 1);
    Run(1.1f);
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), 2) << "asked at 6 s, found nothing and loaded";
}

TEST_F(SplashTest, MovingOnFromASkippedLaunchAsksForTheAdAtOnce) {
    ProfileStore::SetInt(keys::kGameStarted, 1);
    ads.Settings().fillRate = 0.0f;
    Screens s = Launch();
    Run(1.0f);
    s.splash->SkipLogos();
    const int before = ads.LoadRequests(AdFormat::AppOpen);
    // Leaving at about 1 s cannot wait for the 6 s mark, so the request still owed from the skip
    // is made here.
    s.splash->LoadGarage();
    EXPECT_EQ(ads.LoadRequests(AdFormat::AppOpen), before + 1) << "asked for, found nothing and loaded";
}

TEST_F(SplashTest, TheFirstLaunchShowsTheLogosWhole) {
    Screens s = Launch();
    Run(1.0f);
    // No start count is stored, so the key press is ignored: at 2 s the company logo is still up,
    // and the welcome screen comes at the usual time, checked at 6.1 s.
    Input::PushKey(Key::Space, true);
    Run(0.5f);
    Input::PushKey(Key::Space, false);
    Run(0.5f);
    EXPECT_TRUE(s.company->ActiveSelf());
    EXPECT_FALSE(s.welcome->ActiveSelf());
    Run(4.1f);
    EXPECT_TRUE(s.welcome->ActiveSelf());
}

TEST_F(SplashTest, LoadGarageGoesThroughTheLoadingScreen) {
    Screens s = Launch();
    GameManager::DontShow = true;
    // Sent by name, so the test also covers the message binding and not just the method.
    s.splash->gameObject()->SendMessage("LoadGarage");
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
}

}  // namespace
}  // namespace sl
