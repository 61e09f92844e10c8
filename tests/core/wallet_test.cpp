#include "core/credit_manager.h"
#include "core/percentage_calculate.h"
#include "core/profile_keys.h"
#include "core_fixture.h"
#include "platform/core/game_object.h"

namespace sl {
namespace {

class WalletTest : public test::CoreTest {
protected:
    CreditManager* Build() {
        auto* wallet = GameObject::Create("CreditManager")->AddComponent<CreditManager>();
        engine.Frame(kFrame);
        return wallet;
    }
};

TEST_F(WalletTest, NewInstallShowsFourZeros) {
    CreditManager* wallet = Build();
    EXPECT_EQ(wallet->TotalMoney, 0);
    EXPECT_EQ(wallet->TotalGold, 0);
    EXPECT_EQ(wallet->TotalToken, 0);
    EXPECT_EQ(wallet->ModPoints, 0);
}

TEST_F(WalletTest, AddRewardPaysFiveGoldOrTwoThousandCashAndRefreshesAll) {
    ProfileStore::SetInt(keys::kMoney, 300);
    ProfileStore::SetInt(keys::kGold, 7);
    ProfileStore::SetInt(keys::kToken, 4);
    ProfileStore::SetInt(keys::kModPoints, 90);
    CreditManager* wallet = Build();
    struct Case {
        bool isGold;
        int money, gold;
    } cases[] = {{true, 300, 12}, {false, 2300, 12}, {true, 2300, 17}};
    for (const Case& c : cases) {
        ProfileStore::SetInt(keys::kToken, ProfileStore::GetInt(keys::kToken) + 1);  // a shop wrote meanwhile
        wallet->gameObject()->SendMessage("AddReward", c.isGold);
        EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), c.money);
        EXPECT_EQ(ProfileStore::GetInt(keys::kGold), c.gold);
        EXPECT_EQ(wallet->TotalMoney, c.money);
        EXPECT_EQ(wallet->TotalGold, c.gold);
        EXPECT_EQ(wallet->TotalToken, ProfileStore::GetInt(keys::kToken));
        EXPECT_EQ(wallet->ModPoints, 90);
    }
}

TEST_F(WalletTest, ProgressPercentStopsPastTheLap) {
    auto* progress = GameObject::Create("PlayerCar")->AddComponent<PercentageCalculate>();
    progress->TotalWayPoints = 40;
    struct Case {
        int passed;
        float percent;
    } cases[] = {{0, 0}, {20, 50}, {40, 100}, {41, 102}, {3, 7}};
    for (const Case& c : cases) {
        progress->myWayPoint = c.passed;
        engine.Frame(kFrame);
        EXPECT_FLOAT_EQ(progress->Percentage, c.percent) << c.passed;
    }
    progress->TotalWayPoints = 0;  // a track without waypoints
    engine.Frame(kFrame);
}

}  // namespace
}  // namespace sl
