/*
 * Checks the wallet that mirrors four profile balances on labels, the helper that changes a
 * balance, and the lap percentage label. The profile is the source of truth: the wallet reads it
 * at its start and again after a reward, so tests fill the profile before calling Build. Sums are
 * held within the range of int. The percentage is worked out anew each frame from waypoint counts.
 */
#include "core/credit_manager.h"
#include "core/percentage_calculate.h"
#include "core/profile_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "core_fixture.h"

namespace sl {
namespace {

class WalletTest : public test::CoreTest {
protected:
    CreditManager* Build() {
        GameObject* obj = GameObject::Create("CreditManager");
        auto* wallet = obj->AddComponent<CreditManager>();
        auto label = [&](const char* name) { return GameObject::Create(name, obj)->AddComponent<Label>(); };
        wallet->MoneyLabel = label("Money");
        wallet->GoldLabel = label("Gold");
        wallet->TokenLabel = label("Token");
        wallet->ModLabel = label("Mods");
        // The wallet reads the balances and fills the labels during this frame, so the labels must
        // be linked before it.
        engine->Frame(kFrame);
        return wallet;
    }
    static std::vector<std::string> Shown(CreditManager* w) {
        return {w->MoneyLabel->text, w->GoldLabel->text, w->TokenLabel->text, w->ModLabel->text};
    }
};

// Missing keys read as zero and are shown as "0", not as an empty label.
TEST_F(WalletTest, NewInstallShowsFourZeros) {
    CreditManager* wallet = Build();
    EXPECT_EQ(wallet->TotalMoney, 0);
    EXPECT_EQ(wallet->TotalGold, 0);
    EXPECT_EQ(wallet->TotalToken, 0);
    EXPECT_EQ(wallet->ModPoints, 0);
    EXPECT_EQ(Shown(wallet), (std::vector<std::string>{"0", "0", "0", "0"}));
}

TEST_F(WalletTest, AddRewardPaysFiveGoldOrTwoThousandCashAndRefreshesAll) {
    ProfileStore::SetInt(keys::kMoney, 300);
    ProfileStore::SetInt(keys::kGold, 7);
    ProfileStore::SetInt(keys::kToken, 4);
    ProfileStore::SetInt(keys::kModPoints, 90);
    CreditManager* wallet = Build();
    // The rows build on each other: gold goes 7 + 5 = 12, cash 300 + 2000 = 2300, then gold 12 + 5
    // = 17.
    struct Case {
        bool isGold;
        int money, gold;
    } cases[] = {{true, 300, 12}, {false, 2300, 12}, {true, 2300, 17}};
    for (const Case& c : cases) {
        // The token balance changes behind the wallet's back, so the checks below pass only if
        // AddReward reads all balances again and not just the one it paid into.
        ProfileStore::SetInt(keys::kToken, ProfileStore::GetInt(keys::kToken) + 1);  // a shop wrote meanwhile
        wallet->gameObject()->SendMessage("AddReward", c.isGold);
        EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), c.money);
        EXPECT_EQ(ProfileStore::GetInt(keys::kGold), c.gold);
        EXPECT_EQ(wallet->TotalMoney, c.money);
        EXPECT_EQ(wallet->TotalGold, c.gold);
        EXPECT_EQ(wallet->TotalToken, ProfileStore::GetInt(keys::kToken));
        EXPECT_EQ(wallet->ModPoints, 90);
        EXPECT_EQ(Shown(wallet), (std::vector<std::string>{std::to_string(c.money), std::to_string(c.gold),
                                                           std::to_string(ProfileStore::GetInt(keys::kToken)), "90"}));
    }
}

TEST_F(WalletTest, BalancesStopAtTheTopOfTheStoredIntInsteadOfTurningNegative) {
    constexpr int kTop = 2147483647;
    // There is room for 1500 cash and 2 gold, less than the rewards of 2000 and 5, so both sums
    // have to stop at the top.
    ProfileStore::SetInt(keys::kMoney, kTop - 1500);
    ProfileStore::SetInt(keys::kGold, kTop - 2);
    CreditManager* wallet = Build();
    wallet->AddReward(false);
    wallet->AddReward(true);
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), kTop);
    EXPECT_EQ(ProfileStore::GetInt(keys::kGold), kTop);
    EXPECT_EQ(wallet->MoneyLabel->text, "2147483647");
    // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
    // The last row shows that a balance may go below zero: 10 - 25 = -15 is stored as it is.
    struct Case {
        int balance, amount, after;
    } cases[] = {{kTop, 1, kTop}, {-2147483647 - 1, -1, -2147483647 - 1}, {kTop, -7, kTop - 7}, {10, -25, -15}};
    for (const Case& c : cases) {
        ProfileStore::SetInt(keys::kToken, c.balance);
        EXPECT_EQ(AddToBalance(keys::kToken, c.amount), c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(ProfileStore::GetInt(keys::kToken), c.after);
    }
}

TEST_F(WalletTest, ProgressPercentStopsPastTheLap) {
    GameObject* car = GameObject::Create("PlayerCar");
    auto* progress = car->AddComponent<PercentageCalculate>();
    progress->PCLabel = GameObject::Create("Percent", car)->AddComponent<Label>();
    progress->TotalWayPoints = 40;
    // Fractions are cut off, not rounded: 3 of 40 is 7.5 and gives 7, 41 of 40 is 102.5 and gives
    // 102. The field keeps values above 100, and only the label stops there.
    struct Case {
        int passed;
        float percent;
        const char* shown;
    } cases[] = {{0, 0, "0"}, {20, 50, "50"}, {40, 100, "100"}, {41, 102, "100"}, {55, 137, "100"}, {3, 7, "7"}};
    for (const Case& c : cases) {
        progress->myWayPoint = c.passed;
        engine->Frame(kFrame);
        EXPECT_FLOAT_EQ(progress->Percentage, c.percent) << c.passed;
        EXPECT_EQ(progress->PCLabel->text, c.shown) << c.passed;
    }
    progress->TotalWayPoints = 0;  // a track without waypoints
    // With zero waypoints there is nothing to divide by. The frame just has to complete; no value
    // is checked.
    engine->Frame(kFrame);
}

}  // namespace
}  // namespace sl
