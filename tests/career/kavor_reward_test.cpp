/*
 * Plays the rewarded ad offers against a running Engine and the HouseAds system, then checks the
 * test drive set-up by itself. In the RewardedTest cases a frame loop lets the ad load, an offer
 * is chosen, the ad card is closed by hand after a long or short watch, and later frames let the
 * payment reach the profile. Because payment happens in frames, a test has to run some before it
 * looks at money, gold or the probe's count. The TestDriveTest cases need no ads: they check the
 * level draw and the static race records.
 */
#include "career/kavor_reward.h"

#include "career/show_rewarded_pop_up.h"
#include "career/test_drive.h"
#include "core/car_activator.h"
#include "core/credit_manager.h"
#include "core/load_level.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/ads/house_ad_card.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sl {

// Stands in for the test drive offer: counts the set-ups it was asked for.
class TestDriveProbe : public Component {
    SL_COMPONENT(TestDriveProbe)
public:
    int setups = 0;
    void SetupTestdrive() { ++setups; }
};
SL_REGISTER(TestDriveProbe)
void TestDriveProbe::Reflect(ClassInfo<TestDriveProbe>& c) {
    // Registering the method under this message name lets it be called by name, so the probe can
    // take the place of the real test drive component.
    c.Name("TestDriveProbe").Message("SetupTestdrive", &TestDriveProbe::SetupTestdrive);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RewardedTest : public ::testing::Test {
protected:
    // Settings() is static, so it can be used here before the fixture's later members exist. The
    // in-memory profile and the current ad system are both in place before any component is added.
    RewardedTest() : ads(Settings()) {
        ProfileStore::UseInMemory();
        engine.AddSystem(&ads);
        AdSdk::SetCurrent(&ads);
        GameObject::Create("CreditManager")->AddComponent<CreditManager>();
        offers = GameObject::Create("RewardMain");
        noAds = GameObject::Create("NoAds");
        received = GameObject::Create("RewardReceived");
        noAds->SetActive(false);
        received->SetActive(false);
        testDrive = GameObject::Create("TestDrivePopup")->AddComponent<TestDriveProbe>();
        // The component sits on the same object it is given as RewardMain, so hiding the offers
        // also deactivates the component itself. Tests switch the offers back on before choosing
        // another one.
        reward = offers->AddComponent<KavorReward>();
        reward->RewardedID = "rewarded-unit";
        reward->NoAds = noAds;
        reward->RewardReceived = received;
        reward->RewardMain = offers;
        reward->TestDrivePopup = testDrive->gameObject();
    }
    // Members are destroyed in reverse order, so ads goes before engine. Without these calls the
    // engine and AdSdk would be left holding a pointer to a destroyed system.
    ~RewardedTest() override {
        AdSdk::SetCurrent(nullptr);
        engine.RemoveSystem(&ads);
    }
    static HouseAdsSettings Settings() {
        HouseAdsSettings s;
        // These times set the waits in the tests: 0.5 s is enough for a load of 0.2 s, and a watch
        // of 1.5 s earns the reward while one of 0.5 s falls short of the 1 s needed.
        s.loadLatency = 0.2f;
        s.rewardedSeconds = 1.0f;
        return s;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed time. For 0.1 s the loop runs 6 frames;
        // without it, a sum landing just under 0.1 would add a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }
    // Watches the shown card for `seconds`, then closes it.
    void Watch(float seconds) {
        Run(seconds);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks.
        ASSERT_NE(ads.ShownCard(), nullptr);
        ads.ShownCard()->GetComponent<HouseAdCard>()->Close();
        Run(0.1f);
    }
    static int Money() { return ProfileStore::GetInt(keys::kMoney); }
    static int Gold() { return ProfileStore::GetInt(keys::kGold); }

    Engine engine;
    HouseAds ads;
    GameObject* offers = nullptr;
    GameObject* noAds = nullptr;
    GameObject* received = nullptr;
    TestDriveProbe* testDrive = nullptr;
    KavorReward* reward = nullptr;
};

TEST_F(RewardedTest, EachOfferPaysItsPrizeOnceForAWatchedAd) {
    struct Case {
        const char* offer;
        int money, gold, setups;
    };
    // The amounts are running totals, as the profile is not reset between offers: the gold case
    // still expects the 2000 from the first, and the test drive case expects both.
    const Case cases[] = {
        {"ShowRewarded", 2000, 0, 0}, {"ShowGoldRewarded", 2000, 5, 0}, {"ShowTestDrive", 2000, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        Run(0.5f);  // the ad is loaded
        ASSERT_TRUE(reward->HasAd());
        offers->SetActive(true);
        received->SetActive(false);
        offers->SendMessage(c.offer);
        Watch(1.5f);
        EXPECT_EQ(Money(), c.money);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(testDrive->setups, c.setups);
        Run(0.5f);  // nothing more for the same view
        EXPECT_EQ(Money(), c.money);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(testDrive->setups, c.setups);
        // Money and gold swap the offers for the received notice. The test drive pays by calling
        // the probe, so the offers stay and the notice does not appear.
        const bool cash = std::string(c.offer) != "ShowTestDrive";
        EXPECT_EQ(received->ActiveSelf(), cash);
        EXPECT_EQ(offers->ActiveSelf(), !cash);
    }
    EXPECT_TRUE(ProfileStore::HasKey(keys::kPreviousDay));
    EXPECT_EQ(ProfileStore::GetInt(keys::kGoldRewarded), 0);
}

TEST_F(RewardedTest, AnAdClosedEarlyPaysNothingAndTheNextIsLoaded) {
    Run(0.5f);
    reward->ShowGoldRewarded();
    Watch(0.5f);
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(received->ActiveSelf());
    // Counted before the last wait: one load came ahead of the showing and the next was already
    // requested on closing. The 0.5 s that follows lets that one finish.
    const int loads = ads.LoadRequests(AdFormat::Rewarded);
    Run(0.5f);
    EXPECT_TRUE(reward->HasAd());
    EXPECT_GE(loads, 2);
}

TEST_F(RewardedTest, WithNoAdReadyTheNoAdsNoticeShowsAndNothingIsPaid) {
    // Has to be set before the first frames run, otherwise the first load would succeed and the
    // offers would have an ad to show.
    ads.Settings().fillRate = 0.0f;
    Run(0.5f);
    for (const char* offer : {"ShowRewarded", "ShowGoldRewarded", "ShowTestDrive"}) {
        SCOPED_TRACE(offer);
        offers->SetActive(true);
        testDrive->gameObject()->SetActive(true);
        noAds->SetActive(false);
        // Taken just before the press, so the expected rise of 1 belongs to this offer. The wait
        // afterwards would expose repeated requests as a larger rise.
        const int loads = ads.LoadRequests(AdFormat::Rewarded);
        offers->SendMessage(offer);
        Run(0.5f);
        EXPECT_TRUE(noAds->ActiveSelf());
        EXPECT_FALSE(offers->ActiveSelf());
        EXPECT_EQ(ads.LoadRequests(AdFormat::Rewarded), loads + 1);
        // Only the refused test drive offer closes the test drive pop-up, which is why each pass
        // switches it on again.
        EXPECT_EQ(testDrive->gameObject()->ActiveSelf(), std::string(offer) != "ShowTestDrive");
    }
    EXPECT_EQ(Money() + Gold() + testDrive->setups, 0);
    EXPECT_TRUE(ProfileStore::HasKey(keys::kPreviousDay));  // the gold offer writes it either way
}

TEST_F(RewardedTest, AnEarnedRewardReportedTwiceIsPaidOnce) {
    reward->isRewarded = true;
    reward->isRewarded = true;
    // Three frames rather than one, so that a flag left standing after payment would show as 4000
    // or more.
    Run(3 * kFrame);
    EXPECT_EQ(Money(), 2000);
}

TEST_F(RewardedTest, TheGarageButtonOpensTheOffers) {
    offers->SetActive(false);
    auto* button = GameObject::Create("RewardedButton")->AddComponent<ShowRewardedPopUp>();
    button->RewardedMenu = offers;
    button->OnClick();
    Run(2 * kFrame);
    EXPECT_TRUE(offers->ActiveSelf());
}

TEST(TestDriveTest, OpeningPreselectsSprintAndEachChoiceDrawsItsTable) {
    Engine engine;
    GameObject* popup = GameObject::Create("CarTestDrive");
    popup->SetActive(false);
    GameObject* drag = GameObject::Create("DragClick");
    GameObject* sprint = GameObject::Create("SprintClick");
    auto* td = popup->AddComponent<TestDrive>();
    td->DragClickSprite = drag;
    td->SprintClickSprite = sprint;
    // Chosen while the pop-up is still inactive, so that opening it has something to override:
    // sprint must win over this earlier drag choice.
    td->SelectDrag();
    popup->SetActive(true);
    EXPECT_TRUE(sprint->ActiveSelf());
    EXPECT_FALSE(drag->ActiveSelf());
    EXPECT_TRUE(td->LevelName == "DayTrack" || td->LevelName == "NightTrack") << td->LevelName;

    // Seeded after the opening, which has already drawn a level. Drag and sprint take turns on the
    // same random sequence, so swapping the two calls in the loop would change the exact counts
    // below.
    Random::Seed(7);
    std::map<std::string, int> dragCount, sprintCount;
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        td->SelectDrag();
        ++dragCount[td->LevelName];
        td->SelectSprint();
        ++sprintCount[td->LevelName];
    }
    // Seed 7 gives these exact counts, near the tables' 4/3/3 and 4/6 in 10.
    EXPECT_EQ(dragCount, (std::map<std::string, int>{{"Runway", 4086}, {"DragTrack", 2952}, {"Tunnel", 2962}}));
    // Comparing whole maps also fails if a level outside the table is ever drawn.
    EXPECT_EQ(sprintCount, (std::map<std::string, int>{{"DayTrack", 3962}, {"NightTrack", 6038}}));
    td->SelectDrag();
    EXPECT_TRUE(drag->ActiveSelf());
    EXPECT_FALSE(sprint->ActiveSelf());
}

TEST(TestDriveTest, SetupWritesTheTestDriveRecordForTheOfferedCar) {
    Engine engine;
    // The records are static and outlive a test, so they are reset before and again at the end to
    // keep values from crossing over.
    ResetRaceSetup();
    // Filled in beforehand so that the checks can see set-up clearing the blueprint fields.
    GameManager::RewardBluePrint = true;
    GameManager::BPCarName = "ZR3";
    auto* td = GameObject::Create("CarTestDrive")->AddComponent<TestDrive>();
    // Despite its name, this message hands the index in. Set-up then uses it for both sides, so
    // player and opponent drive car 6.
    td->SendMessage("GetCarIndex", 6);
    td->LevelName = "Tunnel";
    td->SetupTestdrive();
    EXPECT_EQ(GameManager::GameType, "TestDrive");
    EXPECT_EQ(GameManager::myBonus, 500);
    EXPECT_FALSE(GameManager::RewardBluePrint);
    EXPECT_EQ(GameManager::RaceTitle, "TEST DRIVE");
    EXPECT_EQ(GameManager::RaceDetail, "Be A Tester");
    EXPECT_EQ(GameManager::BPCarName, "");
    EXPECT_EQ(GameManager::BPDisplayName, "");
    EXPECT_EQ(CarActivator::PlayerIndex, 6);
    EXPECT_EQ(CarActivator::EnemyIndex, 6);
    EXPECT_EQ(LoadLevel::LevelName, "Tunnel");
    ResetRaceSetup();
}

}  // namespace
}  // namespace sl
