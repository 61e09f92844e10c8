/*
 * Drives the built-in ad provider through its life: loading with a simulated delay, showing a
 * card, earning a reward, closing, and asking for consent. HouseAds is added to an engine as a
 * system, and its answers and events arrive from later frames, so tests make a call, check that
 * nothing has happened yet, run frames and check again. An ad can be shown once, and only while no
 * other card is up. The settings reader and the countdown text are tested without an engine.
 */
#include "platform/ads/house_ads.h"

#include "platform/ads/house_ad_card.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/label.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() : ads(Quick()) { engine.AddSystem(&ads); }
    // Members are destroyed in reverse order, ads before engine, so ads must be taken out here or
    // the engine would be left holding a pointer to a destroyed system.
    ~HouseAdsTest() override { engine.RemoveSystem(&ads); }

    // Known, short delays let a test look just before and just after an answer. The single
    // creative makes the card's headline predictable.
    static HouseAdsSettings Quick() {
        HouseAdsSettings s;
        s.loadLatency = 0.5f;
        s.initLatency = 0.25f;
        s.creatives = {{"NITRO", "Hold it for the last stretch."}};
        s.testAdUnitIds = {"test-unit"};
        return s;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed steps, so Run(2 * kFrame) gives two
        // frames and not a third.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }
    // Returns null if the load was answered with an error.
    std::shared_ptr<Ad> LoadNow(AdFormat format, const std::string& unit = "unit") {
        std::shared_ptr<Ad> got;
        ads.Load(format, unit, [&](std::shared_ptr<Ad> ad, const AdError*) { got = ad; });
        // The wait must outlast the latency: the callback writes to the local variable got, which
        // is gone once this function returns.
        Run(ads.Settings().loadLatency + 2 * kFrame);
        return got;
    }
    // Null while no card is up, so use it only after a Show that should have worked.
    HouseAdCard* Card() {
        GameObject* o = ads.ShownCard();
        return o ? o->GetComponent<HouseAdCard>() : nullptr;
    }

    Engine engine;
    HouseAds ads;
};

TEST_F(HouseAdsTest, LoadAnswersOnTheMainLoopAfterTheLatency) {
    std::shared_ptr<Ad> got;
    int answers = 0;
    ads.Load(AdFormat::FullScreen, "unit", [&](std::shared_ptr<Ad> ad, const AdError* error) {
        ++answers;
        got = ad;
        EXPECT_EQ(error, nullptr);
    });
    EXPECT_EQ(answers, 0) << "never answered inside the call";
    // 0.4 s is short of the 0.5 s latency; the next 0.2 s brings the total to 0.6 s.
    Run(0.4f);
    EXPECT_EQ(answers, 0);
    Run(0.2f);
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Format(), AdFormat::FullScreen);
    EXPECT_EQ(got->AdUnitId(), "unit");
    EXPECT_TRUE(got->CanShowAd());
    EXPECT_EQ(ads.LoadRequests(AdFormat::FullScreen), 1);
}

TEST_F(HouseAdsTest, AnswersKeepComingWhileTheGameIsFrozen) {
    // The latency has to run on unscaled time; at scale 0 a scaled timer would never reach its
    // end.
    Time::timeScale = 0.0f;
    auto ad = LoadNow(AdFormat::AppOpen);
    EXPECT_TRUE(ad);
}

TEST_F(HouseAdsTest, FillRateDecidesHowManyLoadsGetAnAd) {
    struct Case {
        float rate;
        // At rate 0.5 the expected count is 200 with a standard deviation of 10, so 160 to 240
        // leaves four deviations on either side.
        int lo, hi;  // filled loads out of 400
    } cases[] = {{0.0f, 0, 0}, {1.0f, 400, 400}, {0.5f, 160, 240}};
    for (const Case& c : cases) {
        ads.Settings().fillRate = c.rate;
        // Even with no latency the answers come from the main loop, hence the two frames run
        // before counting.
        ads.Settings().loadLatency = 0;
        int filled = 0, noFill = 0;
        for (int i = 0; i < 400; ++i)
            ads.Load(AdFormat::Rewarded, "unit", [&](std::shared_ptr<Ad> ad, const AdError* e) {
                if (ad) ++filled;
                if (e && e->code == AdErrorCode::kNoFill) ++noFill;
            });
        Run(2 * kFrame);
        EXPECT_GE(filled, c.lo) << c.rate;
        EXPECT_LE(filled, c.hi) << c.rate;
        // Each load ends either with an ad or with a no-fill error, so no request is lost or
        // counted twice.
        EXPECT_EQ(filled + noFill, 400) << c.rate;
    }
}

TEST_F(HouseAdsTest, EmptyAdUnitIdIsAnInvalidRequest) {
    int code = 0;
    ads.Load(AdFormat::FullScreen, "", [&](std::shared_ptr<Ad> ad, const AdError* e) {
        EXPECT_FALSE(ad);
        code = e ? e->code : 0;
    });
    // Two frames are far less than the 0.5 s load latency: a bad request is refused without
    // waiting for it.
    Run(2 * kFrame);
    EXPECT_EQ(code, AdErrorCode::kInvalidRequest);
}

TEST_F(HouseAdsTest, FullScreenCardOpensAndReportsCloseNextFrame) {
    auto ad = LoadNow(AdFormat::FullScreen, "test-unit");
    ASSERT_TRUE(ad);
    int opened = 0, closed = 0;
    ad->onOpened = [&] { ++opened; };
    ad->onClosed = [&] { ++closed; };
    ad->Show();
    // The ad is used up as soon as Show is called and the card exists at once, but onOpened is
    // checked only after a frame.
    EXPECT_FALSE(ad->CanShowAd());
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->KindName, "FullScreen");
    EXPECT_EQ(Card()->Headline, "NITRO");
    // The card must outlive a scene change, or its close event could be lost with the scene.
    EXPECT_TRUE(Card()->gameObject()->DontDestroy());
    Run(kFrame);
    EXPECT_EQ(opened, 1);
    Card()->Close();
    EXPECT_EQ(closed, 0) << "the close arrives on a later frame";
    Run(2 * kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_EQ(ads.Shows(AdFormat::FullScreen), 1);
}

TEST_F(HouseAdsTest, ShowingTwiceOrOverAnotherCardFails) {
    auto first = LoadNow(AdFormat::FullScreen);
    auto second = LoadNow(AdFormat::AppOpen);
    std::vector<int> failures;
    first->onFailedToShow = [&](const AdError& e) { failures.push_back(e.code); };
    second->onFailedToShow = [&](const AdError& e) { failures.push_back(e.code); };
    first->Show();
    second->Show();
    // With the card gone, the next Show of the first ad can only fail because that ad was already
    // used, which gives the second code in the list.
    Card()->Close();
    Run(2 * kFrame);
    first->Show();
    Run(2 * kFrame);
    EXPECT_EQ(failures, (std::vector<int>{AdErrorCode::kAnotherAdShowing, AdErrorCode::kAlreadyShown}));
}

TEST_F(HouseAdsTest, RewardedCardPaysOnlyWhenTheCountdownRunsOut) {
    struct Case {
        float watch;
        bool paid;
    } cases[] = {{4.8f, false}, {5.2f, true}};
    // The countdown lasts 5 s, so 4.8 s and 5.2 s fall on either side of its end.
    for (const Case& c : cases) {
        auto ad = LoadNow(AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        int earned = 0, closed = 0;
        ad->onClosed = [&] { ++closed; };
        ad->Show([&](const AdReward&) { ++earned; });
        Time::timeScale = 0.0f;  // a paused race does not hold the countdown
        Run(c.watch);
        // Restored before the next pass, so each ad is loaded and shown at normal speed.
        Time::timeScale = 1.0f;
        EXPECT_EQ(Card()->Earned, c.paid) << c.watch;
        Card()->Close();
        Run(2 * kFrame);
        // The card's Earned flag is read before the close, the reward callback after it. Closing
        // early still reports the close but pays nothing.
        EXPECT_EQ(earned, c.paid ? 1 : 0) << c.watch;
        EXPECT_EQ(closed, 1) << c.watch;
    }
}

TEST_F(HouseAdsTest, DestroyedAdTakesItsCardAndRaisesNothing) {
    auto ad = LoadNow(AdFormat::FullScreen);
    int events = 0;
    ad->onClosed = [&] { ++events; };
    ad->onOpened = [&] { ++events; };
    ad->Show();
    // Called before any frame has run, so the opened event still waiting from Show must be dropped
    // along with the close.
    ad->Destroy();
    Run(2 * kFrame);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(ads.ShownCard(), nullptr);
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(HouseAdsTest, InitializeReportsEveryAdapterLater) {
    ads.Settings().adapters = {"A", "B"};
    std::vector<std::string> names;
    ads.Initialize([&](const AdInitStatus& s) {
        for (const auto& a : s.adapters) names.push_back(a.name);
    });
    // Initialization takes 0.25 s here and the run below 0.3 s.
    EXPECT_FALSE(ads.IsInitialized());
    Run(0.3f);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(HouseAdsTest, ConsentIsAnsweredOnTheDevice) {
    ConsentInformation& consent = ads.Consent();
    bool updated = false;
    // A null error means the request succeeded.
    consent.RequestUpdate({}, [&](const AdError* e) { updated = e == nullptr; });
    Run(0.3f);
    EXPECT_TRUE(updated);
    EXPECT_EQ(consent.Status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(consent.CanRequestAds());

    // A second provider with its own consent state, as the fixture's one needs no consent. Both
    // run on the same engine.
    HouseAds asking(Quick());
    asking.Settings().consentRequired = true;
    engine.AddSystem(&asking);
    // An empty callback is accepted; the result is read from Status instead.
    asking.Consent().RequestUpdate({}, {});
    Run(0.3f);
    EXPECT_EQ(asking.Consent().Status(), ConsentStatus::Required);
    EXPECT_FALSE(asking.Consent().CanRequestAds());
    std::shared_ptr<ConsentForm> form;
    // The form is loaded, shown and closed in that order, and closing its card is what moves the
    // status from Required to Obtained.
    asking.Consent().LoadForm([&](std::shared_ptr<ConsentForm> f, const AdError*) { form = f; });
    Run(0.3f);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](const AdError* e) { dismissed = e == nullptr; });
    ASSERT_NE(asking.ShownCard(), nullptr);
    EXPECT_EQ(asking.ShownCard()->GetComponent<HouseAdCard>()->KindName, "Consent");
    asking.ShownCard()->GetComponent<HouseAdCard>()->Close();
    Run(2 * kFrame);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(asking.Consent().Status(), ConsentStatus::Obtained);
    EXPECT_TRUE(asking.Consent().CanRequestAds());
    // asking is a local object, so the engine must let go of it before the function ends.
    engine.RemoveSystem(&asking);
}

TEST(HouseAdsSettingsTest, ReadsFieldsAndRejectsBadOnesWithoutChangingAnything) {
    struct Case {
        const char* json;
        bool ok;
        // A fragment the error must contain; for bad fields it is the path down to the field or
        // array entry at fault.
        const char* errorPart;
    } cases[] = {
        {R"({"FillRate": 0.8, "LoadLatency": 1.5, "Cards": [{"Headline": "H", "Body": "B"}]})", true, ""},
        {R"({"FillRate": 1.5})", false, "settings.HouseAds.FillRate"},
        {R"({"LoadLatency": "slow"})", false, "settings.HouseAds.LoadLatency: expected a number"},
        {R"({"Cards": [{"Headline": "H"}]})", false, "settings.HouseAds.Cards[0]"},
        {R"({"TestAdUnitIds": ["a", 3]})", false, "settings.HouseAds.TestAdUnitIds[1]"},
        {R"({"ConsentRequired": "yes"})", false, "settings.HouseAds.ConsentRequired"},
        {R"([1, 2])", false, "expected an object"},
    };
    for (const Case& c : cases) {
        HouseAdsSettings s;
        std::string error;
        bool ok = ReadHouseAdsSettings(Json::parse(c.json), "settings.HouseAds", s, error);
        // The path passed in is the prefix of the reported one: a second id of 3 instead of text
        // gives settings.HouseAds.TestAdUnitIds[1].
        EXPECT_EQ(ok, c.ok) << c.json;
        if (c.ok) {
            EXPECT_FLOAT_EQ(s.fillRate, 0.8f);
            EXPECT_FLOAT_EQ(s.loadLatency, 1.5f);
            ASSERT_EQ(s.creatives.size(), 1u);
            EXPECT_EQ(s.creatives[0].headline, "H");
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_FLOAT_EQ(s.fillRate, 1.0f) << "defaults kept";
            // A card without a Body fails the read, and the list must then be empty, not partly
            // filled.
            EXPECT_TRUE(s.creatives.empty());
        }
    }
}

// Time left is rounded up: 4.01 s still reads 5 and 0.2 s reads 1, so the text does not show 0
// while the reward is still to be earned.
TEST(HouseAdCardText, CountdownCountsWholeSecondsUp) {
    EXPECT_EQ(HouseAdCard::CountdownText(5.0f, false), "Reward in 5");
    EXPECT_EQ(HouseAdCard::CountdownText(4.01f, false), "Reward in 5");
    EXPECT_EQ(HouseAdCard::CountdownText(0.2f, false), "Reward in 1");
    EXPECT_EQ(HouseAdCard::CountdownText(0.0f, true), "Reward earned");
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST_F(HouseAdsTest, CardButtonClosesAndTellsWhetherTheRewardIsEarned) {
    // This id is listed in testAdUnitIds, and the card is expected to carry the test badge.
    auto ad = LoadNow(AdFormat::Rewarded, "test-unit");
    int closed = 0;
    ad->onClosed = [&] { ++closed; };
    ad->Show([](const AdReward&) {});
    GameObject* card = ads.ShownCard();
    ASSERT_NE(card, nullptr);
    // Paths are child names below the card's root, so renaming a child means changing them here
    // too.
    auto label = [&](const char* path) { return card->transform()->Find(path)->gameObject()->GetComponent<Label>(); };
    EXPECT_EQ(label("Card/Badge/Text")->text, "TEST AD");
    EXPECT_EQ(label("Card/Headline")->text, "NITRO");
    EXPECT_EQ(label("Card/CloseButton/Label")->text, "SKIP (NO REWARD)");
    // 2 s of the 5 s are gone, which leaves 3.
    Run(2.0f);
    EXPECT_EQ(label("Card/Countdown")->text, "Reward in 3");
    // Brings the total to 5.2 s, past the end of the countdown, and the button's text changes with
    // it.
    Run(3.2f);
    EXPECT_EQ(label("Card/Countdown")->text, "Reward earned");
    EXPECT_EQ(label("Card/CloseButton/Label")->text, "COLLECT AND CLOSE");
    EXPECT_NE(card->GetComponent<InputBlocker>(), nullptr) << "the game beneath cannot be pressed";
    // Goes through the real button instead of calling Close, so the button's wiring is tested as
    // well.
    card->transform()->Find("Card/CloseButton")->gameObject()->GetComponent<Button>()->Click();
    Run(2 * kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.ShownCard(), nullptr);
}

}  // namespace
}  // namespace sl
