/*
 * Checks a season from purchase to its last tier, and the parser for the table that defines it.
 * The profile store carries the state: a test writes earned points to it, rebuilds the screen,
 * lets the count run and reads back rank, threshold, money and gold. SeasonManager turns points
 * into ranks, and each rank gained makes a SeasonTier pay once and mark itself done in the
 * profile. Screens are thrown away and built again as on a new garage visit, so whatever must last
 * has to come from the store. The content tests work on JSON alone, without a screen.
 */
#include "career/season_content.h"
#include "career/season_manager.h"
#include "career/season_tier.h"
#include "core/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

// A season screen built the way the garage builds it: the manager, its labels and bars, and thirty
// tiers paying tier T × 100 money each, tier 5 also 7 gold, and the last the prize car's blueprints.
class SeasonTest : public test::GameTest {
protected:
    SeasonTest() : GameTest({.seed = 5, .widgets = false, .profileOnDisk = false}) {}

    void Open() {
        screen = GameObject::Create("SeasonsMain");
        // The screen stays off until the price, labels and tiers are all set, so the manager first
        // shows itself fully wired.
        screen->SetActive(false);
        s = screen->AddComponent<SeasonManager>();
        s->Season = 1;
        s->SeasonCost = 50;
        s->PointsToNextRank = 800;
        s->myDelay = 0.5f;
        for (const char* name :
             {"BuyButton", "BuyText", "PlayText", "PlayNewText", "ActivatedPanel", "Completed", "NoMoney"}) {
            GameObject* o = GameObject::Create(name, screen);
            objects[name] = o;
        }
        s->BuyButton = objects["BuyButton"];
        s->BuyText = objects["BuyText"];
        s->PlayText = objects["PlayText"];
        s->PlayNewText = objects["PlayNewText"];
        s->ActivatedPanel = objects["ActivatedPanel"];
        s->SeasonCompleted = objects["Completed"];
        s->NoMoneyPopUp = objects["NoMoney"];
        // Off from the start, so finding one of these on later proves that the manager showed it.
        // BuyButton and BuyText stay on, as for a season not yet bought.
        for (const char* name : {"PlayText", "PlayNewText", "ActivatedPanel", "Completed", "NoMoney"})
            objects[name]->SetActive(false);
        s->TierLabel = GameObject::Create("TierLabel", screen)->AddComponent<Label>();
        s->NextRankLabel = GameObject::Create("NextRankLabel", screen)->AddComponent<Label>();
        s->PointsLabel = GameObject::Create("PointsLabel", screen)->AddComponent<Label>();
        s->mySlider = GameObject::Create("Bar", screen)->AddComponent<ProgressBar>();
        s->mySliderLast_XP = GameObject::Create("LastBar", screen)->AddComponent<ProgressBar>();
        for (int t = 1; t <= SeasonContent::kTierCount; ++t) {
            GameObject* o = GameObject::Create("Tier" + std::to_string(t), screen);
            auto* tier = o->AddComponent<SeasonTier>();
            SeasonTierReward r;
            r.MyTier = t;
            r.myMoney = t * 100;
            if (t == 5) r.myGold = 7;
            if (t == SeasonContent::kTierCount) {
                r.CarName = "HLXA";
                r.TotalBluePrints = 30;
                r.RewardBluePrints = 5;
                r.isLast = true;
            }
            tier->UseReward(r, 1);
            tier->seasonManager = s;
            // The four marks begin hidden for the same reason, and the tests later look them up
            // under these names.
            for (const char* part : {"Lock", "Check", "Ribbon", "Glow"}) GameObject::Create(part, o)->SetActive(false);
            tier->LockIcon = o->transform()->Find("Lock")->gameObject();
            tier->Checkmark = o->transform()->Find("Check")->gameObject();
            tier->ActiveRibbon = o->transform()->Find("Ribbon")->gameObject();
            tier->ButtonEffect = o->transform()->Find("Glow")->gameObject();
            // The list must run in tier order: tier T sits at index T - 1, so Tiers[2] is tier 3.
            s->Tiers.push_back(o);
        }
        screen->SetActive(true);
        Step();
    }

    // A later garage visit: the screen is built again and shown once more.
    void Reopen() {
        // After this, s and the entries in objects point into the destroyed screen until Open
        // replaces them. Tests must fetch tiers and labels again after reopening.
        Destroy(screen);
        Step();
        Open();
    }

    // One second outlasts the 0.5 s set in myDelay, so the points have been counted by the time
    // the results are read.
    void Count() { Run(1.0f); }

    static int Int(std::string_view key) { return ProfileStore::GetInt(key); }
    static std::string Str(std::string_view key) { return ProfileStore::GetString(key); }

    // The gold is stored before the screen opens, and the purchase goes through the same call for
    // rich and poor profiles. It doesn't check success, so a test that needs the season must pass
    // at least 50.
    void Buy(int gold) {
        ProfileStore::SetInt(keys::kGold, gold);
        Open();
        s->PurchaseSeason();
    }

    GameObject* screen = nullptr;
    SeasonManager* s = nullptr;
    std::map<std::string, GameObject*> objects;
};

TEST_F(SeasonTest, FirstSightLocksTheSeasonAtTierZero) {
    Open();
    EXPECT_EQ(Str("Season1"), "Locked");
    EXPECT_EQ(Int("Season1Tier"), 0);
    EXPECT_EQ(s->TierLabel->text, "Tier 0");
    EXPECT_TRUE(s->BuyButton->ActiveSelf());
}

TEST_F(SeasonTest, PurchaseNeedsThePriceInGold) {
    struct Case {
        int gold;
        bool bought;
        int left;
    };
    // One gold short, the exact price and more than enough: 49 is refused and left untouched, 50
    // leaves 0 and 80 leaves 30.
    for (const Case& c : {Case{49, false, 49}, Case{50, true, 0}, Case{80, true, 30}}) {
        SCOPED_TRACE(c.gold);
        // Each case needs a fresh profile, since a season bought in one case would still be owned
        // in the next.
        FreshProfile();
        Buy(c.gold);
        EXPECT_EQ(Int(keys::kGold), c.left);
        EXPECT_EQ(Str("Season1") == "Purchased", c.bought);
        EXPECT_EQ(Str(keys::kSeasonActivated) == "Yes", c.bought);
        EXPECT_EQ(objects["NoMoney"]->ActiveSelf(), !c.bought);
        // A refused purchase closes the season screen and shows the money popup, while a
        // successful one keeps it open.
        EXPECT_EQ(screen->ActiveSelf(), c.bought);
        if (c.bought) {
            // The label shows the tier being played for, which is the rank plus one, so a new
            // owner at rank 0 sees Tier 1.
            EXPECT_EQ(s->TierLabel->text, "Tier 1");
            EXPECT_FALSE(s->BuyButton->ActiveSelf());
            EXPECT_TRUE(objects["ActivatedPanel"]->ActiveSelf());
            EXPECT_EQ(Int(keys::kPointsToNextRank), 800);
        }
        Destroy(screen);
        Step();
    }
}

TEST_F(SeasonTest, ASecondPressChargesNothing) {
    Buy(200);
    s->PurchaseSeason();
    EXPECT_EQ(Int(keys::kGold), 150);
}

TEST_F(SeasonTest, PointsCountIntoRanksWithGrowingThresholds) {
    Buy(50);
    // 800 + 1200 + 1800 fill three bars; 1200 are left in the fourth, of 2700.
    ProfileStore::SetInt(keys::kCurrentPoints, 5000);
    // Points are taken up when the screen opens, so writing them to the store has no effect until
    // this rebuild.
    Reopen();
    Count();
    EXPECT_EQ(Int(keys::kCurrentRank), 3);
    EXPECT_EQ(Int("Season1Tier"), 3);
    EXPECT_EQ(Int(keys::kPointsToNextRank), 2700);
    EXPECT_EQ(Int(keys::kLastPoints), 1200);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat(keys::kSliderVal), 1200.0f / 2700.0f);
    // The pending points are used up and the 1200 left over move to kLastPoints. If they stayed,
    // the next visit would count them twice. kTotalPoints keeps the full 5000.
    EXPECT_EQ(Int(keys::kCurrentPoints), 0);
    EXPECT_EQ(Int(keys::kTotalPoints), 5000);
    EXPECT_EQ(s->TierLabel->text, "Tier 4");
    EXPECT_EQ(s->NextRankLabel->text, "2700");
    // Tiers 1 to 3 paid, 4 is being played for.
    EXPECT_EQ(Int(keys::kMoney), 100 + 200 + 300);
    EXPECT_TRUE(s->Tiers[2]->transform()->Find("Check")->gameObject()->ActiveSelf());
    EXPECT_TRUE(s->Tiers[3]->transform()->Find("Ribbon")->gameObject()->ActiveSelf());
    EXPECT_TRUE(s->Tiers[4]->transform()->Find("Lock")->gameObject()->ActiveSelf());
}

TEST_F(SeasonTest, ExactlyAFullBarEndsEmpty) {
    Buy(50);
    ProfileStore::SetInt(keys::kCurrentPoints, 800);
    Reopen();
    Count();
    // Reaching the threshold exactly is enough for the rank, and the next bar starts at 0 instead
    // of showing the old one as full.
    EXPECT_EQ(Int(keys::kCurrentRank), 1);
    EXPECT_EQ(Int(keys::kLastPoints), 0);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat(keys::kSliderVal), 0.0f);
}

TEST_F(SeasonTest, ThresholdsGrowForEightRankUpsThenHold) {
    Buy(50);
    std::vector<int> seen;
    for (int rank = 1; rank <= 12; ++rank) {
        s->NextTier();
        seen.push_back(Int(keys::kPointsToNextRank));
    }
    // Each threshold is 1.5 times the last with the fraction dropped: 6075 gives 9112.5, stored as
    // 9112, and 13668 gives 20502. After the eighth step it stays there however many ranks follow.
    EXPECT_EQ(seen, (std::vector<int>{1200, 1800, 2700, 4050, 6075, 9112, 13668, 20502, 20502, 20502, 20502, 20502}));
}

TEST_F(SeasonTest, EachTierPaysOnce) {
    Buy(50);
    ProfileStore::SetInt(keys::kCurrentPoints, 5000);  // to rank 5: tier 5 pays money and gold
    Reopen();
    Count();
    // The 5000 points reach rank 3 with 1200 left in a bar of 2700. Filling that bar and the next
    // of 4050 takes 6750 in all, so 5550 more land exactly on rank 5.
    ProfileStore::SetInt(keys::kCurrentPoints, 2700 + 4050 - 1200);
    Reopen();
    Count();
    EXPECT_EQ(Int(keys::kCurrentRank), 5);
    EXPECT_EQ(Int(keys::kMoney), 100 + 200 + 300 + 400 + 500);
    EXPECT_EQ(Int(keys::kGold), 7);
    EXPECT_EQ(Str("Season1Tier5"), "Done");
    // Clearing the log first means that the five messages counted below come from the last visit
    // alone.
    Log::ClearSink();
    Reopen();
    Count();
    EXPECT_EQ(Int(keys::kMoney), 1500);
    EXPECT_EQ(Int(keys::kGold), 7);
    // On reopening, each of the five reached tiers is asked to pay again and refuses because its
    // profile entry says Done. The text must match the logged message letter for letter.
    EXPECT_EQ(Log::Count("Reawrd Alrady Added"), 5);
}

TEST_F(SeasonTest, RankThirtyCompletesTheSeasonAndThePrizeCar) {
    ProfileStore::SetString("HLXA", "Locked");
    // The car starts with 4 blueprints and the tier's reward is 5, which would make 9. The last
    // tier fills the count to the full 30 instead, and that is what the check below tells apart.
    ProfileStore::SetInt("HLXABluePrints", 4);
    Buy(50);
    // Stops one rank short, so the final rank comes from counted points and the bar of 20502, not
    // from a direct call.
    for (int i = 0; i < 29; ++i) s->NextTier();
    EXPECT_NE(Str(keys::kSeasonCompleted), "Yes");
    ProfileStore::SetInt(keys::kCurrentPoints, 20502);
    Reopen();
    Count();
    EXPECT_EQ(Int(keys::kCurrentRank), 30);
    EXPECT_EQ(Str(keys::kSeasonCompleted), "Yes");
    EXPECT_TRUE(objects["Completed"]->ActiveSelf());
    EXPECT_FALSE(objects["ActivatedPanel"]->ActiveSelf());
    EXPECT_EQ(Int("HLXABluePrints"), 30);
    // The label is capped here: rank plus one would read Tier 31, which doesn't exist.
    EXPECT_EQ(s->TierLabel->text, "Tier 30");
    EXPECT_EQ(s->PointsLabel->text, "ALL 30 RANKS REACHED");
    // Past the top, points still run through the bar and change nothing else.
    const int money = Int(keys::kMoney);
    Reopen();
    EXPECT_TRUE(s->isCompleted);
    s->NextTier();
    EXPECT_EQ(Int(keys::kCurrentRank), 30);
    EXPECT_EQ(Int(keys::kMoney), money);
}

TEST_F(SeasonTest, BlueprintsForACarWithoutItsEntryPayNothingButMarkTheTier) {
    Buy(50);
    SeasonTier* last = s->Tiers.back()->GetComponent<SeasonTier>();
    // Clearing isLast takes the tier off the route that completes the car, so its ordinary
    // blueprint reward is tested.
    last->isLast = false;
    last->AddReward();
    EXPECT_EQ(Str("Season1Tier30"), "Done");
    // The profile holds no HLXA entry, so no blueprint count may be created for it. The total is
    // still written, and the tier is used up.
    EXPECT_FALSE(ProfileStore::HasKey("HLXABluePrints"));
    EXPECT_EQ(Int("HLXATotalBluePrints"), 30);
}

// Season tables with one fault each: the error names the file, the entry and the field.
TEST(SeasonContentTest, BrokenEntriesAreNamedAndLeftOut) {
    // Builds a valid table anew for each case, so one case's fault can't leak into the next.
    auto table = [] {
        Json t = {{"Season", 1}, {"SeasonCost", 50}, {"PointsToNextRank", 800}, {"Delay", 0.5}};
        Json tiers = Json::array();
        for (int i = 1; i <= 30; ++i) tiers.push_back({{"Tier", i}, {"Money", 100}});
        t["Tiers"] = tiers;
        return t;
    };
    // An empty error means the table must parse. The tiersKept number separates two kinds of
    // fault: a bad tier is dropped and the other 29 stay, while a fault at season level leaves no
    // tiers at all.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string error;
        size_t tiersKept;
    };
    // The index in a message counts from 0 and the Tier field from 1, so Tiers[6] must hold tier
    // 7. The short list lacks its first tier, which would put each later one out of order, yet
    // only the length is reported.
    const std::vector<Case> cases = {
        {"whole", [](Json&) {}, "", 30},
        {"negative money", [](Json& t) { t["Tiers"][3]["Money"] = -5; },
         "s.json: Tiers[3].Money: expected 1 to 1000000, got -5", 29},
        {"no reward", [](Json& t) { t["Tiers"][4].erase("Money"); },
         "s.json: Tiers[4]: pays nothing: give it ModPoints, Token, Money, Gold or BluePrints", 29},
        {"out of order", [](Json& t) { t["Tiers"][6]["Tier"] = 9; },
         "s.json: Tiers[6].Tier: expected 7 (tiers run in order), got 9", 29},
        {"unknown car",
         [](Json& t) {
             t["Tiers"][29]["BluePrints"] = {{"CarName", "NOPE"}, {"TotalBluePrints", 3}, {"RewardBluePrints", 1}};
         },
         "s.json: Tiers[29].BluePrints.CarName: no car \"NOPE\" in the roster", 29},
        {"missing price", [](Json& t) { t.erase("SeasonCost"); }, "s.json: season.SeasonCost: missing", 0},
        {"short list", [](Json& t) { t["Tiers"].erase(0); }, "s.json: season.Tiers: expected a list of 30 tiers", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json t = table();
        c.breakIt(t);
        SeasonContent out;
        std::vector<std::string> errors;
        bool ok = SeasonContent::Parse(t, "s.json", out, errors);
        EXPECT_EQ(ok, c.error.empty());
        if (!c.error.empty()) {
            // ASSERT stops the test here if the list is empty, before errors[0] is read. Exactly
            // one error also proves that a fault causes no follow-up messages.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
        EXPECT_EQ(out.Tiers.size(), c.tiersKept);
    }
}

TEST(SeasonContentTest, TheGamesSeasonIsWhole) {
    SeasonContent s;
    std::vector<std::string> errors;
    EXPECT_TRUE(SeasonContent::LoadFile(ContentPath("season1.json"), "content/season1.json", s, errors));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.Tiers.size(), 30u);
    EXPECT_TRUE(s.Tiers.back().isLast);
    EXPECT_GT(s.Tiers.back().RewardBluePrints, 0);
}

}  // namespace
}  // namespace sl
