/*
 * Drives the car series screens from saved progress to race set-up, on a scene wired by hand.
 * Build must run first in a fixture test, since the object pointers are null until then. A test
 * then writes ProfileStore keys, switches the card or the list off and on so it takes up the new
 * values, and presses a mission, which either opens the lease offer or fills the static race
 * records that the Continue button sends off. The two SeriesContentTest cases need no scene: they
 * feed JSON to the parser and check the cards and error texts that come out.
 */
#include "career/car_series.h"

#include "career/send_level_name.h"
#include "career/series_content.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

// A series card over missions 3 to 5 of the series, raced in car 2 ("MRK2"); mission 4 is a
// delivery of car 5 needing 90 % health, the others drag races against car 1.
class CarSeriesTest : public test::GameTest {
protected:
    CarSeriesTest() : GameTest({.seed = 2, .widgets = false, .profileOnDisk = false}) {}

    // Children start inactive unless asked otherwise, so when a test later finds one active, the
    // code under test must have switched it on.
    GameObject* Child(GameObject* parent, const std::string& name, bool active = false) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }

    // Leaves both the card and the list inactive, so a test can still write the profile before
    // ShowCard or ShowList brings them up for the first time.
    void Build() {
        root = GameObject::Create("Series");
        cardsMain = Child(root, "CarSeriesMain", true);
        GameObject* cardObj = Child(cardsMain, "Card", false);
        cardObj->AddComponent<Button>();
        card = cardObj->AddComponent<MyCarSeries>();
        // Both ends of the range count: with 3 and 5 the card covers missions 3, 4 and 5, so
        // progress 2 would be before it and progress 6 is past it.
        card->myStartIndex = 3;
        card->MyIndex = 5;
        // Every fixture test runs with this set, so the Prestige button seen at progress 6 is
        // checked for a last card alone.
        card->isLast = true;
        card->CompletedSprite = Child(cardObj, "Completed");
        card->LockedSprite = Child(cardObj, "Locked");
        card->PrestigeButton = Child(cardsMain, "PrestigeButton");
        card->PrestigeShow = Child(cardsMain, "PrestigeShow");
        card->PrestigeLabel = card->PrestigeShow->AddComponent<Label>();
        list = Child(root, "List");
        card->SeriesData = list;
        card->myMain = cardsMain;
        details = Child(list, "Details");
        leasePopUp = Child(root, "LeasePopUp");
        lease = leasePopUp->AddComponent<LeaseReward>();
        lease->NoAds = Child(leasePopUp, "NoAds");
        lease->RewardReceived = Child(leasePopUp, "Received");
        // The offer starts active because a later test has to see it being switched off once the
        // reward is paid.
        lease->RewardMain = Child(leasePopUp, "Offer", true);
        send = Child(details, "Continue", true)->AddComponent<SendLevelName>();
        send->isCarSeries = true;
        send->CarName = "MRK2";
        // Reward and rating are derived from the index, so a value copied from the wrong mission
        // shows up: mission 3 has 3000 and 203, mission 4 has 4000 and 204.
        for (int i = 3; i <= 5; ++i) {
            SeriesMission m;
            m.index = i;
            m.MissionName = "MRK2Series" + std::to_string(i);
            m.RaceTitle = "RACE " + std::to_string(i);
            m.RaceDetail = "Win it";
            m.LevelName = "DragTrack";
            m.MissionReward = 1000 * i;
            m.EnemyCarIndex = 1;
            m.EnemyPR = 200 + i;
            if (i == 4) {
                m.GameType = "Delivery";
                m.CarDelivery = true;
                // Differs from the series car, 2, so that CarActivatorRecord::PlayerIndex tells
                // whether the delivered car or the series car was chosen.
                m.DeliveryIndex = 5;
                m.DeliveryHealth = 90;
                m.LevelName = "DayTrack";
            }
            GameObject* b = Child(list, "Mission" + std::to_string(i), true);
            b->AddComponent<Button>();
            auto* mb = b->AddComponent<GetCarSeries>();
            mb->UseMission(m, 2, "MRK2");
            // The three mission buttons share one Continue button and one details panel, so what
            // these hold depends on the mission pressed last.
            mb->continueButton = send;
            mb->DetailsBase = details;
            mb->PRLabel = Child(b, "PR")->AddComponent<Label>();
            mb->DetailLabel = Child(b, "Detail")->AddComponent<Label>();
            mb->LeaseToken = Child(b, "LeaseToken")->AddComponent<Label>();
            mb->LockedSprite = Child(b, "Locked");
            mb->CompletedSprite = Child(b, "Completed");
            mb->LeaseDetail = Child(b, "LeaseDetail");
            mb->LeasePopup = leasePopUp;
            mb->CarsMain = cardsMain;
            mb->myMain = list;
            // The vector is counted from 0 while missions are counted from 3: missions[0] is
            // mission 3, missions[1] the delivery and missions[2] mission 5.
            missions.push_back(mb);
        }
        auto* p = card->PrestigeButton->AddComponent<PrestigeSeries>();
        p->PrestigePopup = Child(root, "PrestigePopUp");
        p->CarSeriesMain = cardsMain;
        prestige = p;
    }

    // Shows the card, or the list, afresh (as opening the screen does).
    void ShowCard() {
        // Switching off first makes the switch-on a real change even if the card is already
        // showing. The card hangs under cardsMain, which has to be active as well for the card to
        // be live.
        card->gameObject()->SetActive(false);
        card->gameObject()->SetActive(true);
    }
    void ShowList() {
        list->SetActive(false);
        list->SetActive(true);
    }
    // Calls OnClick directly and so goes past the Button: touchEnabled is not consulted, and a
    // locked mission would be pressed just the same. Tests check Enabled separately for that
    // reason.
    void Press(GetCarSeries* m) {
        m->OnClick();
        Step(2);
    }

    // Reads the object's own flag, not its parents', so a child can count as on while the list
    // around it is hidden.
    static bool On(const Ref<GameObject>& o) { return o->ActiveSelf(); }
    // The component must share its object with a Button, as the card and the missions do; the
    // result is used without a null check.
    static bool Enabled(Component* c) { return c->GetComponent<Button>()->touchEnabled; }

    GameObject *root = nullptr, *cardsMain = nullptr, *list = nullptr, *details = nullptr, *leasePopUp = nullptr;
    MyCarSeries* card = nullptr;
    LeaseReward* lease = nullptr;
    SendLevelName* send = nullptr;
    PrestigeSeries* prestige = nullptr;
    std::vector<GetCarSeries*> missions;
};

TEST_F(CarSeriesTest, TheCardIsLockedOpenOrCompleted) {
    Build();
    struct Case {
        int progress;
        bool locked, completed, enabled, prestige;
    };
    // The cases sit on the edges of the range 3 to 5. Progress names the next mission to race, so
    // at 5 the last mission is still to be won and the card stays open; only 6 completes it.
    for (const Case& c : {Case{0, true, false, false, false}, Case{3, false, false, true, false},
                          Case{5, false, false, true, false}, Case{6, false, true, false, true}}) {
        SCOPED_TRACE(c.progress);
        ProfileStore::SetInt(keys::kCurrentSeriesMission, c.progress);
        ShowCard();
        EXPECT_EQ(On(card->LockedSprite), c.locked);
        EXPECT_EQ(On(card->CompletedSprite), c.completed);
        EXPECT_EQ(Enabled(card), c.enabled);
        EXPECT_EQ(On(card->PrestigeButton), c.prestige);
    }
}

TEST_F(CarSeriesTest, FirstSightWritesTheProgressKey) {
    Build();
    ShowCard();
    // A read of a missing key gives 0 as well, so HasKey is what proves the write. The key is
    // spelled out here rather than taken from keys, which pins the name under which progress is
    // saved.
    EXPECT_TRUE(ProfileStore::HasKey("CurrentSeriesMission"));
    EXPECT_EQ(ProfileStore::GetInt("CurrentSeriesMission"), 0);
}

// Progress 4 splits the three missions: 3 is below it and won, 4 equals it and is next, 5 is above
// it and locked.
TEST_F(CarSeriesTest, MissionsAreWonNextOrLocked) {
    Build();
    ProfileStore::SetInt(keys::kCurrentSeriesMission, 4);
    ShowList();
    EXPECT_TRUE(missions[0]->isWon);
    EXPECT_TRUE(On(missions[0]->CompletedSprite));
    EXPECT_FALSE(Enabled(missions[0]));
    EXPECT_FALSE(missions[1]->isWon);
    EXPECT_TRUE(Enabled(missions[1]));
    EXPECT_FALSE(On(missions[1]->LockedSprite));
    EXPECT_TRUE(On(missions[2]->LockedSprite));
    EXPECT_EQ(missions[1]->MissionDetails, "Deliver the car with 90% Health");
    // Not built: the lease tag shows the races left.
    EXPECT_TRUE(On(missions[1]->LeaseDetail));
    EXPECT_EQ(missions[1]->LeaseToken->text, "0");
}

// Neither MRK2Build nor MRK2Lease is set, so the press leads to the offer instead of the details.
// The list gives way to the pop-up while the cards stay on.
TEST_F(CarSeriesTest, AnUnbuiltCarWithNoLeaseOffersTheLease) {
    Build();
    ProfileStore::SetInt(keys::kCurrentSeriesMission, 3);
    ShowList();
    Press(missions[0]);
    EXPECT_TRUE(leasePopUp->ActiveSelf());
    EXPECT_EQ(lease->CarName, "MRK2");
    EXPECT_FALSE(details->ActiveSelf());
    EXPECT_FALSE(list->ActiveSelf());
    EXPECT_TRUE(cardsMain->ActiveSelf());
    // The ad pays: two lease races.
    lease->isRewarded = true;
    // The payment happens during this step, not when the flag is set. The key is the car name
    // taken from the pressed mission plus "Lease", and it goes from 0 to 2.
    Step();
    EXPECT_EQ(ProfileStore::GetInt("MRK2Lease"), 2);
    EXPECT_TRUE(lease->RewardReceived->ActiveSelf());
    EXPECT_FALSE(lease->RewardMain->ActiveSelf());
}

TEST_F(CarSeriesTest, WithoutAnAdTheOfferSaysSoAndTheLeaseStays) {
    Build();
    leasePopUp->SetActive(true);
    Step();
    lease->Watch();
    EXPECT_TRUE(lease->NoAds->ActiveSelf());
    EXPECT_EQ(ProfileStore::GetInt("MRK2Lease"), 0);
}

TEST_F(CarSeriesTest, ALeasedRaceFillsTheRecordAndUsesOneRace) {
    Build();
    ProfileStore::SetInt(keys::kCurrentSeriesMission, 3);
    ProfileStore::SetInt("MRK2Lease", 2);
    ShowList();
    Press(missions[0]);
    EXPECT_FALSE(leasePopUp->ActiveSelf());
    EXPECT_TRUE(details->ActiveSelf());
    EXPECT_EQ(GameManager::MissionName, "MRK2Series3");
    EXPECT_EQ(GameManager::MissionIndex, 3);
    EXPECT_EQ(GameManager::myBonus, 3000);
    EXPECT_EQ(GameManager::EnemyPR, 203);
    EXPECT_TRUE(GameManager::isSeries);
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 2);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 1);
    EXPECT_EQ(send->LevelName, "DragTrack");
    // The lease is spent here, not when the mission was pressed: after the press and one click the
    // count is 1.
    send->OnClick();
    EXPECT_EQ(ProfileStore::GetInt("MRK2Lease"), 1);
    EXPECT_EQ(LoadLevelRecord::LevelName, "DragTrack");
    // Two clicks with one race left: the count goes from 1 to 0 and stays there instead of falling
    // to -1.
    send->OnClick();
    send->OnClick();
    EXPECT_EQ(ProfileStore::GetInt("MRK2Lease"), 0);
}

// No lease is stored here, so the "Built" entry alone must keep the offer away.
TEST_F(CarSeriesTest, ABuiltCarNeedsNoLease) {
    Build();
    ProfileStore::SetString("MRK2Build", "Built");
    ProfileStore::SetInt(keys::kCurrentSeriesMission, 3);
    ShowList();
    EXPECT_FALSE(On(missions[0]->LeaseDetail));
    Press(missions[0]);
    EXPECT_TRUE(details->ActiveSelf());
    EXPECT_FALSE(leasePopUp->ActiveSelf());
}

TEST_F(CarSeriesTest, ThePrestigeOpensEverySeriesMissionAgainHarder) {
    Build();
    ProfileStore::SetString("MRK2Build", "Built");
    ProfileStore::SetInt(keys::kCurrentSeriesMission, 6);
    // Plain wins from the first level are stored on purpose, to show below that the next level
    // does not take them as its own.
    for (int i = 3; i <= 5; ++i) ProfileStore::SetString("MRK2Series" + std::to_string(i), "Win");
    ShowCard();
    ASSERT_TRUE(card->PrestigeButton->ActiveSelf());
    prestige->OnClick();
    EXPECT_EQ(ProfileStore::GetString(keys::kPrestige), "Prestige1");
    EXPECT_EQ(ProfileStore::GetInt(keys::kPrestigeCount), 1);
    EXPECT_TRUE(prestige->PrestigePopup->ActiveSelf());
    EXPECT_FALSE(card->PrestigeButton->ActiveSelf());
    // The new level starts from mission 0: this card is locked again, its missions too.
    cardsMain->SetActive(true);
    ShowCard();
    EXPECT_EQ(ProfileStore::GetInt("CurrentSeriesMissionPrestige1"), 0);
    EXPECT_TRUE(On(card->LockedSprite));
    EXPECT_EQ(card->PrestigeLabel->text, "P1");
    // Progress at a prestige level lives under its own key with the level as suffix. The plain key
    // was set to 6, which would have made mission 4 count as won.
    ProfileStore::SetInt("CurrentSeriesMissionPrestige1", 4);
    ShowList();
    EXPECT_TRUE(missions[0]->isWon);
    EXPECT_FALSE(missions[1]->isWon);  // its plain "Win" belongs to the level before
    EXPECT_TRUE(Enabled(missions[1]));
    // One prestige level adds 2 to the health and 1 to the rating: 90 becomes 92, and 204 becomes
    // 205 in the check further down.
    EXPECT_EQ(missions[1]->MissionDetails, "Deliver the car with 92% Health");
    Press(missions[1]);
    EXPECT_EQ(GameManager::MissionName, "MRK2Series4Prestige1");
    EXPECT_EQ(GameManager::DeliveryHealth, 92);
    EXPECT_EQ(GameManager::EnemyPR, 205);
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 5);
    // Shown again in the same visit: the same rating, not one more.
    ShowList();
    // The rating must be worked out from the mission's base value at each showing; adding to the
    // last result would give 206.
    Press(missions[1]);
    EXPECT_EQ(GameManager::EnemyPR, 205);
}

// The health rise is dropped whole when it would pass the limit, not cut down to 98, while the
// rating still rises by the level: 204 + 5 = 209.
TEST_F(CarSeriesTest, ADeliveryTooStrictForThePrestigeKeepsItsRequirement) {
    Build();
    ProfileStore::SetString(keys::kPrestige, "Prestige5");
    ProfileStore::SetInt(keys::kPrestigeCount, 5);
    ProfileStore::SetInt("CurrentSeriesMissionPrestige5", 4);
    ShowList();
    EXPECT_EQ(missions[1]->AdjustedHealth(), 90);  // 90 + 10 would be past 98
    EXPECT_EQ(missions[1]->AdjustedPR(), 209);
}

TEST(SeriesContentTest, BrokenEntriesAreNamed) {
    // Carries no index, because the parser numbers the missions itself, and no GameType, which
    // makes it a plain race.
    auto mission = [](const std::string& name) {
        return Json{{"MissionName", name},  {"RaceTitle", "T"},   {"RaceDetail", "D"}, {"LevelName", "DragTrack"},
                    {"MissionReward", 100}, {"EnemyCarIndex", 1}, {"EnemyPR", 200}};
    };
    // Builds a new table at each call, so the damage done by one case cannot reach the next.
    auto table = [&] {
        return Json{{"Series",
                     {{{"CarName", "ZR3"}, {"Title", "A"}, {"Missions", {mission("a1"), mission("a2")}}},
                      {{"CarName", "VLT4"}, {"Title", "B"}, {"Missions", {mission("b1")}}}}}};
    };
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string error;
        size_t cardsKept;
    };
    // Cards ahead of the broken one are kept. An error in Series[1] leaves one card, while one in
    // Series[0] leaves none although Series[1] is sound.
    const std::vector<Case> cases = {
        {"whole", [](Json&) {}, "", 2},
        {"car", [](Json& t) { t["Series"][1]["CarName"] = "NOPE"; },
         "c.json: Series[1].CarName: no car \"NOPE\" in the roster", 1},
        {"scene", [](Json& t) { t["Series"][0]["Missions"][1]["LevelName"] = "Moon"; },
         "c.json: Series[0].Missions[1].LevelName: no race scene \"Moon\"", 0},
        {"twice", [](Json& t) { t["Series"][1]["Missions"][0]["MissionName"] = "a1"; },
         "c.json: Series[1].Missions[0].MissionName: \"a1\" is used twice", 1},
        {"delivery", [](Json& t) { t["Series"][1]["Missions"][0]["GameType"] = "Delivery"; },
         "c.json: Series[1].Missions[0].DeliveryIndex: missing", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json t = table();
        c.breakIt(t);
        SeriesContent out;
        std::vector<std::string> errors;
        EXPECT_EQ(SeriesContent::Parse(t, "c.json", out, errors), c.error.empty());
        if (!c.error.empty()) {
            // An assertion that ends the test is needed here, as errors[0] on an empty vector is
            // undefined.
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors[0], c.error);
        }
        EXPECT_EQ(out.Cards.size(), c.cardsKept);
    }
    SeriesContent whole;
    std::vector<std::string> errors;
    ASSERT_TRUE(SeriesContent::Parse(table(), "c.json", whole, errors));
    // Numbering runs on from card to card, starting at 0: the first card takes 0 and 1, so the
    // second, with one mission, both starts and ends at 2.
    EXPECT_EQ(whole.Cards[1].myStartIndex, 2);
    EXPECT_EQ(whole.Cards[1].MyIndex, 2);
    EXPECT_EQ(whole.Cards[1].Missions[0].index, 2);
}

// Reads the game's real content file, so adding or removing a series means changing the count
// here. The second argument is the name used in error texts, as "c.json" is above.
TEST(SeriesContentTest, TheGamesSeriesHasACardPerCar) {
    SeriesContent s;
    std::vector<std::string> errors;
    EXPECT_TRUE(SeriesContent::LoadFile(ContentPath("car_series.json"), "content/car_series.json", s, errors));
    EXPECT_EQ(s.Cards.size(), 11u);
}

}  // namespace
}  // namespace sl
