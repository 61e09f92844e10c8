/*
 * Exercises the black market from purchase to reward: what a drop costs, which panels and pop-ups
 * follow, what a flipped card pays and how its content table is checked. The fixture builds the
 * whole screen by hand, wires the manager to it and then acts as the player through the purchase
 * calls, the pop-up's button and the card backs. Results are read from the profile store and from
 * which objects are active. Rewards are drawn at random, so the fixed seed is part of several
 * expectations: a change in the number or order of draws changes them.
 */
#include "career/black_market_manager.h"
#include "career/flip_card.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "menus/back_button.h"
#include "menus/popup_buttons.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

// The black market's drop screen as the garage builds it: two drop panels, two card layouts of three
// slots, each slot a front with its three faces and a back that flips.
class BlackMarketTest : public test::GameTest {
protected:
    // The seed fixes the sequence of draws, and the profile stays off disk so that runs cannot
    // influence each other.
    BlackMarketTest() : GameTest({.seed = 11, .widgets = false, .profileOnDisk = false}) {}

    void Open(int drop, const BlackMarketContent& market = BlackMarketContent::Defaults()) {
        GameObject* back = GameObject::Create("BackButton");
        backButton = back->AddComponent<BackButton>();
        screen = GameObject::Create("BlackMarketSub");
        // Kept inactive while it is being wired, so the manager does not wake up with half of its
        // lists empty. Activation and one step come last.
        screen->SetActive(false);
        m = screen->AddComponent<BlackMarketManager>();
        m->UseContent(market);
        m->backButton = backButton;
        // Both lists are filled in roster order and must stay parallel, one entry per car in each.
        for (const RosterCar& car : CarRoster::Game().Cars()) {
            m->CarNames.push_back(car.CarName);
            m->CarDisplayName.push_back(car.DisplayName);
        }
        // Common goes in first and rare second, so index 0 and 1 in the panel lists match the
        // value of `drop`.
        for (bool rare : {false, true}) {
            m->SupplyDrops.push_back(GameObject::Create(rare ? "RareDrop" : "CommonDrop", screen));
            GameObject* details = GameObject::Create(rare ? "RareCards" : "CommonCards", screen);
            m->ShowDropDetails.push_back(details);
            for (int i = 0; i < 3; ++i) {
                GameObject* front = GameObject::Create("Front" + std::to_string(i), details);
                Cards* faces = rare ? front->AddComponent<RareCards>() : front->AddComponent<Cards>();
                // This order gives the numbers that ShownFace returns: 0 for mod points, 1 for a
                // blueprint, 2 for tokens.
                for (const char* f : {"Mod", "BluePrint", "Token"})
                    faces->myCards.push_back(GameObject::Create(f, front));
                faces->Title = GameObject::Create("Title", front)->AddComponent<Label>();
                faces->Details = GameObject::Create("Details", front)->AddComponent<Label>();
                GameObject* cardBack = GameObject::Create("Back" + std::to_string(i), details);
                auto* flip = cardBack->AddComponent<FlipCard>();
                flip->myIndex = i;
                flip->isRare = rare;
                flip->blackMarketManager = m;
                (rare ? m->RareSupply : m->Supply).push_back(front);
                (rare ? m->RareFlipCards : m->FlipCards).push_back(cardBack);
                // The rare cards go into a list of their own type and also carry an amount label,
                // one per slot; common cards have none.
                if (rare) {
                    m->RareCardSetup.push_back(static_cast<RareCards*>(faces));
                    m->BPAmount_Label.push_back(GameObject::Create("Amount", front)->AddComponent<Label>());
                } else {
                    m->CardSetup.push_back(faces);
                }
            }
        }
        // Both pop-ups stand outside the screen object and start hidden. The first letter of the
        // name decides which of the manager's fields each one fills.
        for (const char* name : {"PurchasePopUp", "ErrorPopUp"}) {
            GameObject* p = GameObject::Create(name);
            p->SetActive(false);
            GameObject* ok = GameObject::Create("OkButton", p);
            (name[0] == 'P' ? m->PurchasePopUp : m->ErrorPopUp) = p;
            (name[0] == 'P' ? m->PurchaseDone : m->ErrorContinue) = ok->AddComponent<PopupOkay>();
        }
        // Chosen before activation, so the screen opens on the right drop.
        m->SupplyToShow = drop;
        screen->SetActive(true);
        Step();
    }

    // The purchase, then the pop-up's OK, which shows the face-down cards.
    void BuyAndOpenCards(bool rare) {
        // The conditional is used only for its call. The balance must cover the price, otherwise
        // the error pop-up appears instead and the OK below belongs to a purchase that was not
        // made.
        rare ? m->PurchaseRare() : m->PurchaseCommon();
        m->PurchaseDone->OnClick();
        Step();
    }

    void Flip(bool rare, int slot) {
        GameObject* back = (rare ? m->RareFlipCards : m->FlipCards)[static_cast<size_t>(slot)].Get();
        back->GetComponent<FlipCard>()->OnClick();
        // Half a second of frames lets the flip finish, so callers can read the resulting face
        // straight away.
        Run(0.5f);
    }

    // The face the slot shows: 0 mod points, 1 blueprint, 2 tokens; -1 for none, -2 for several.
    int ShownFace(bool rare, int slot) const {
        Cards* c = rare ? static_cast<Cards*>(m->RareCardSetup[static_cast<size_t>(slot)].Get())
                        : m->CardSetup[static_cast<size_t>(slot)].Get();
        // A front that is still hidden means the card has not been turned, whatever its faces are
        // set to.
        if (!(rare ? m->RareSupply : m->Supply)[static_cast<size_t>(slot)]->ActiveSelf()) return -1;
        int shown = -1, count = 0;
        for (size_t i = 0; i < c->myCards.size(); ++i)
            if (c->myCards[i]->ActiveSelf()) shown = static_cast<int>(i), ++count;
        // A visible front with no active face also gives -2, so a card that shows nothing cannot
        // pass for an unflipped one.
        return count == 1 ? shown : -2;
    }

    static int Int(std::string_view key) { return ProfileStore::GetInt(key); }

    GameObject* screen = nullptr;
    BlackMarketManager* m = nullptr;
    BackButton* backButton = nullptr;
};

TEST_F(BlackMarketTest, OpeningShowsTheChosenDropOnly) {
    Open(1);
    EXPECT_FALSE(m->SupplyDrops[0]->ActiveSelf());
    EXPECT_TRUE(m->SupplyDrops[1]->ActiveSelf());
    // The cards stay hidden on opening, as they are shown only after a purchase.
    EXPECT_FALSE(m->ShowDropDetails[1]->ActiveSelf());
}

TEST_F(BlackMarketTest, PurchaseNeedsThePrice) {
    struct Case {
        bool rare;
        int balance;
        bool bought;
        int left;
    };
    // Balances sit on both sides of each price. For the common drop 10499 is one short, 10500
    // leaves 0 and 25000 leaves 14500; for the rare one 19 is refused and 20 leaves 0.
    for (const Case& c : {Case{false, 10499, false, 10499}, Case{false, 10500, true, 0},
                          Case{false, 25000, true, 14500}, Case{true, 19, false, 19}, Case{true, 20, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.rare) + " " + std::to_string(c.balance));
        // Each case starts from an empty profile and a newly built screen, so no balance or open
        // pop-up carries over from the case before.
        FreshProfile();
        // The two drops are paid in different currencies: gold for the rare one, money for the
        // common one.
        const std::string_view currency = c.rare ? keys::kGold : keys::kMoney;
        ProfileStore::SetInt(currency, c.balance);
        Open(c.rare ? 1 : 0);
        const int drop = c.rare ? 1 : 0;
        c.rare ? m->PurchaseRare() : m->PurchaseCommon();
        EXPECT_EQ(Int(currency), c.left);
        EXPECT_EQ(m->ErrorPopUp->ActiveSelf(), !c.bought);
        EXPECT_EQ(m->PurchasePopUp->ActiveSelf(), c.bought);
        if (c.bought) {
            // BackMenu is where the pop-up's OK leads: on to the cards after a purchase, back to
            // the drop panel after a refusal.
            EXPECT_EQ(m->PurchaseDone->BackMenu.Get(), m->ShowDropDetails[drop].Get());
            EXPECT_FALSE(m->SupplyDrops[drop]->ActiveSelf());
            EXPECT_EQ(backButton->state, myState::atFlip);
            for (const auto& back : c.rare ? m->RareFlipCards : m->FlipCards) EXPECT_TRUE(back->ActiveSelf());
        } else {
            EXPECT_EQ(m->ErrorContinue->BackMenu.Get(), m->SupplyDrops[drop].Get());
            EXPECT_TRUE(m->SupplyDrops[drop]->ActiveSelf());
        }
    }
}

TEST_F(BlackMarketTest, AFlipPaysOneRewardAndTheOtherCardsRefuse) {
    // Exactly one common drop's price, so only one set of cards can be bought.
    ProfileStore::SetInt(keys::kMoney, 10500);
    Open(0);
    BuyAndOpenCards(false);
    Flip(false, 1);
    // Seed 11: the draw lands on the token face.
    EXPECT_EQ(ShownFace(false, 1), 2);
    EXPECT_EQ(m->CardSetup[1]->Title->text, "TUNE TOKEN");
    EXPECT_EQ(m->CardSetup[1]->Details->text, "FREE UPGRADES");
    // One token card pays 3, and the profile held none before.
    EXPECT_EQ(Int(keys::kToken), 3);
    EXPECT_FALSE(m->FlipCards[1]->ActiveSelf());
    // The other two cards keep their backs and show no face once the first has paid.
    for (int other : {0, 2}) {
        Flip(false, other);
        EXPECT_EQ(ShownFace(false, other), -1);
        EXPECT_TRUE(m->FlipCards[static_cast<size_t>(other)]->ActiveSelf());
    }
    // Checked again after the refused flips: the tokens are still 3, and no mod points were paid
    // on the side.
    EXPECT_EQ(Int(keys::kToken), 3);
    EXPECT_EQ(Int(keys::kModPoints), 0);
}

TEST_F(BlackMarketTest, TwoCardsTappedTogetherPayOnce) {
    ProfileStore::SetInt(keys::kGold, 20);
    Open(1);
    BuyAndOpenCards(true);
    // Both clicks come before any frame runs, so the second arrives while the first card is still
    // turning. Only the first may pay, which means the choice has to be taken at the click and not
    // at the end of the flip.
    m->RareFlipCards[0]->GetComponent<FlipCard>()->OnClick();
    m->RareFlipCards[2]->GetComponent<FlipCard>()->OnClick();
    Run(0.5f);
    // Any face will do here, as the test is about who pays and not what.
    EXPECT_NE(ShownFace(true, 0), -1);
    EXPECT_EQ(ShownFace(true, 2), -1);
}

TEST_F(BlackMarketTest, TokensStopAtTheCap) {
    for (bool rare : {false, true}) {
        SCOPED_TRACE(rare);
        FreshProfile();
        const int cap = rare ? 20 : 12;
        ProfileStore::SetInt(keys::kToken, cap);
        Open(rare ? 1 : 0);
        // The rewards are drawn directly, without purchase or flip, because a bought drop allows
        // only one. Sixty draws across the three slots make token rewards very likely, and with
        // the profile already at its cap each of them must add nothing.
        for (int i = 0; i < 60; ++i) rare ? m->GetRareSupply(i % 3) : m->GetCommonSupply(i % 3);
        EXPECT_EQ(Int(keys::kToken), cap);
    }
}

TEST_F(BlackMarketTest, ACarWithOneBlueprintMissingGetsExactlyOne) {
    // Only blueprint cards (the mod points stay possible, at 1 in 20); every rare car one short.
    BlackMarketContent market = BlackMarketContent::Defaults();
    // The three odds must add up to 20: 1 + 19 + 0.
    market.Rare.ModOdds = 1;
    market.Rare.BluePrintOdds = 19;
    market.Rare.TokenOdds = 0;
    for (int n : market.Rare.BluePrintCars) {
        const RosterCar* car = CarRoster::Game().Find(n);
        ProfileStore::SetInt(keys::CarKey(car->CarName, keys::kTotalBluePrints), car->TotalBluePrints);
        // One short of complete, so a card that paid two blueprints would push the car past its
        // total.
        ProfileStore::SetInt(keys::CarKey(car->CarName, keys::kBluePrints), car->TotalBluePrints - 1);
    }
    Open(1, market);
    m->BPAmount_Label[0]->text = "x 1";
    for (int i = 0; i < 8; ++i) m->GetRareSupply(0);
    int paid = 0;
    for (int n : market.Rare.BluePrintCars) {
        const RosterCar* car = CarRoster::Game().Find(n);
        const int owned = Int(keys::CarKey(car->CarName, keys::kBluePrints));
        EXPECT_LE(owned, car->TotalBluePrints);
        // What each car gained over its starting count: 0 if it was not drawn, 1 if it was
        // completed.
        paid += owned - (car->TotalBluePrints - 1);
    }
    // Seed 11: four cars completed by four cards, the other four draws paying mod points.
    EXPECT_EQ(paid, 4);
    // Eight draws less the four blueprint cards leave four, at 8000 mod points each: 32000 in all.
    EXPECT_EQ(Int(keys::kModPoints), 4 * 8000);
    EXPECT_EQ(m->BPAmount_Label[0]->text, "x 1");
}

TEST(BlackMarketContentTest, BrokenEntriesAreNamed) {
    // Builds a new, valid table on each call, so that one case's damage cannot reach the next.
    auto table = [] {
        return Json{{"CommonPrice", 10500},
                    {"RarePrice", 20},
                    {"Common",
                     {{"Cards", 3},
                      {"ModOdds", 8},
                      {"BluePrintOdds", 7},
                      {"TokenOdds", 5},
                      {"ModPoints", 1000},
                      {"Tokens", 3},
                      {"TokenCap", 12},
                      {"BluePrintCars", {6, 7, 8}},
                      {"MaxBluePrints", 1}}},
                    {"Rare",
                     {{"Cards", 3},
                      {"ModOdds", 4},
                      {"BluePrintOdds", 12},
                      {"TokenOdds", 4},
                      {"ModPoints", 8000},
                      {"Tokens", 3},
                      {"TokenCap", 20},
                      {"BluePrintCars", {1, 2, 3, 4}},
                      {"MaxBluePrints", 2}}}};
    };
    // An empty `error` marks the table as valid; otherwise it is the exact message expected, with
    // file name, path to the entry and reason.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"whole", [](Json&) {}, ""},
        {"odds", [](Json& t) { t["Common"]["TokenOdds"] = 6; },
         "m.json: Common.TokenOdds: the three odds make 21 in 20, expected 20"},
        {"car", [](Json& t) { t["Rare"]["BluePrintCars"][2] = 40; },
         "m.json: Rare.BluePrintCars[2]: no car at 40 in the roster"},
        {"price", [](Json& t) { t["RarePrice"] = "twenty"; }, "m.json: market.RarePrice: expected an integer"},
        {"missing drop", [](Json& t) { t.erase("Rare"); }, "m.json: Rare: expected an object"},
        {"amount", [](Json& t) { t["Common"]["ModPoints"] = 0; },
         "m.json: Common.ModPoints: expected 1 to 1000000, got 0"},
    };
    // Each case breaks one entry and must yield exactly one message. With TokenOdds at 6, for
    // instance, the common odds become 8 + 7 + 6 = 21 and the entry is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json t = table();
        c.breakIt(t);
        BlackMarketContent out;
        std::vector<std::string> errors;
        EXPECT_EQ(BlackMarketContent::Parse(t, "m.json", out, errors), c.error.empty());
        if (!c.error.empty()) {
            // Stops here if the list is empty, before its first entry is read.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
        // A broken drop falls back to the drops as first designed.
        EXPECT_EQ(out.Rare.ModPoints, 8000);
        // These two values hold in every case, whether they were read from the table or fell back.
        EXPECT_EQ(out.Common.TokenCap, 12);
    }
    // The game's own content file has to pass the same checks, so a bad edit to it fails here.
    BlackMarketContent game;
    std::vector<std::string> errors;
    EXPECT_TRUE(
        BlackMarketContent::LoadFile(ContentPath("black_market.json"), "content/black_market.json", game, errors));
}

}  // namespace
}  // namespace sl
