/*
 * Covers what the player's car takes from the profile and what follows from it: GetUpgrades sets
 * both cars' top speeds from the ratings and reads the nitro level, NosButton turns that level
 * into boost and refill rates. Ratings, game type and opponent index are static or stored state,
 * so they have to be set before Build. The nitro tests then run the bar through boost, rest and
 * refill on simulated frames. A last test samples the engine pitch curve directly, with no scene.
 */
#include "core/car_activator.h"
#include "core/profile_keys.h"
#include "platform/ui/sprite.h"
#include "track/get_upgrades.h"
#include "track/nos_button.h"
#include "track/street_engine_sound.h"

#include "street_fixture.h"

namespace sl::test {
namespace {

// The player's car model with its set-up, and the opponent models under their activator.
class StreetSetupTest : public StreetTest {
protected:
    // A negative rating or level leaves its key out of the profile, which is how the fallbacks are
    // reached. The keys start with the same ZR3 that is given as CarName; change one and the
    // stored values are no longer found.
    GetUpgrades* Build(int carPR = -1, int nitroLvl = -1, int authoredNos = 0) {
        if (carPR >= 0) ProfileStore::SetInt("ZR3CarPR", carPR);
        if (nitroLvl >= 0) ProfileStore::SetInt("ZR3NitroLvl", nitroLvl);
        GetUpgrades* upgrades = nullptr;
        engine.BuildBatch([&] {
            GameObject* holder = GameObject::Create("EnemyCars");
            auto* activator = holder->AddComponent<CarActivator>();
            activator->isAI = true;
            for (int i = 0; i < 2; ++i) {
                GameObject* e = Car("Enemy" + std::to_string(i), "Enemy", "EnemyCar", {4, 0, 0}, true, 170);
                e->SetActive(false);
                activator->Cars.push_back(e);
            }
            player = Car("Player", "Player", "PlayerCar", {}, false, 182);
            upgrades = player->AddComponent<GetUpgrades>();
            upgrades->CarName = "ZR3";
            upgrades->StockPR = 180;
            upgrades->NosLvl = authoredNos;
            upgrades->EnemyActivator = activator;
            // The second opponent is the one watched, so tests that read it set EnemyIndex to 1
            // before calling Build.
            enemy = activator->Cars[1]->GetComponent<CarController>();
        });
        return upgrades;
    }
    GameObject* player = nullptr;
    CarController* enemy = nullptr;
};

struct SpeedCase {
    const char* type;
    int enemyPR, carPR;  // carPR -1: not stored
    int carSpeed;
    int enemyLo, enemyHi;  // the opponent's top speed lies in this closed range
    bool win;
    float torque;
};
// A rating of 230 gives a speed of 232, the stock 180 gives 182. Winning, the opponent gets 232 -
// 14 = 218 to 232 - 7 = 225. Losing, it gets 80 to 119 more: 312 to 351 against 232, or 262 to 301
// against 182.
const SpeedCase kSpeedCases[] = {
    {"Mission", 200, 230, 232, 218, 225, true, 1500},   // the player outranks: 7..14 slower
    {"Mission", 230, 230, 232, 312, 351, false, 2200},  // a tie counts against the player
    {"Mission", 300, -1, 182, 262, 301, false, 2200},   // stock rating, outranked
    {"Welcome", 900, 230, 232, 152, 152, true, 1500},   // the welcome race: 80 below, whatever the ratings
};

class TopSpeeds : public StreetSetupTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TopSpeeds, FollowTheRatingsBothWays) {
    const SpeedCase& c = GetParam();
    // Index 1 rather than 0 also shows that the speed goes to the chosen opponent and not simply
    // to the first in the list.
    CarActivator::EnemyIndex = 1;
    GameManager::GameType = c.type;
    GameManager::EnemyPR = c.enemyPR;
    GetUpgrades* u = Build(c.carPR);
    EXPECT_EQ(u->CarSpeed, c.carSpeed);
    EXPECT_EQ(player->GetComponent<CarController>()->maxSpeed, static_cast<float>(c.carSpeed));
    EXPECT_GE(u->EnemySpeed, c.enemyLo);
    EXPECT_LE(u->EnemySpeed, c.enemyHi);
    EXPECT_EQ(enemy->maxSpeed, static_cast<float>(u->EnemySpeed)) << "the opponent at EnemyIndex";
    EXPECT_EQ(enemy->engineTorque, c.torque);
    EXPECT_EQ(u->isWin, c.win);
    EXPECT_EQ(u->WinStatus, c.win ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ratings, TopSpeeds, ::testing::ValuesIn(kSpeedCases));

TEST_F(StreetSetupTest, SeededDrawGivesAnExactOpponentSpeed) {
    CarActivator::EnemyIndex = 1;
    GameManager::EnemyPR = 230;
    Random::Seed(11);
    GetUpgrades* u = Build(230);
    // Seeding again replays the generator, so this draw repeats the first one made in Build. The
    // test breaks if anything there starts drawing a random number before the opponent's speed.
    // Equal ratings put it on the losing side, hence the 80 to 120 range.
    Random::Seed(11);
    EXPECT_EQ(u->EnemySpeed, 232 + Random::Range(80, 120));
}

TEST_F(StreetSetupTest, StoredRatingAloneKeepsTheAuthoredNitroLevel) { EXPECT_EQ(Build(250, -1, 1)->NosLvl, 1); }

TEST_F(StreetSetupTest, StoredNitroLevelIsRead) { EXPECT_EQ(Build(-1, 2, 1)->NosLvl, 2); }

// The nitro button over the player's car, its bar a plain sprite.
class NosButtonTest : public StreetSetupTest {
protected:
    // A level of -1 stores none. The bar is filled before the button is added, and six frames pass
    // before the return, so tests start with a full bar and a button that has been running.
    NosButton* Nitro(int level) {
        Build(-1, level);
        GameObject* o = GameObject::Create("Nitro");
        bar = o->AddComponent<Sprite>();
        bar->fillAmount = NosButton::kFull;
        nos = o->AddComponent<NosButton>();
        nos->fillBar = bar;
        Run(0.1f);
        return nos;
    }
    float Boost() const { return player->GetComponent<CarController>()->boostInput; }
    Sprite* bar = nullptr;
    NosButton* nos = nullptr;
};

TEST(NosRates, ByLevel) {
    const struct {
        int level;
        float regen, boost;
    } cases[] = {{-1, 0.015f, 2.2f}, {0, 0.015f, 2.2f}, {1, 0.02f, 2.5f}, {2, 0.025f, 2.7f}, {3, 0.3f, 3.0f}};
    for (const auto& c : cases) {
        // Both arguments are read and written. They start at values that differ from those
        // expected below level 3, so a level that failed to write its rates would show.
        float regen = 0.3f, boost = 3.0f;  // level 3 and above keep what they had
        NosButton::RatesFor(c.level, regen, boost);
        EXPECT_FLOAT_EQ(regen, c.regen) << c.level;
        EXPECT_FLOAT_EQ(boost, c.boost) << c.level;
    }
}

TEST_F(NosButtonTest, TakesItsLevelFromThePlayersCar) {
    Nitro(1);
    EXPECT_EQ(nos->NosLvl, 1);
    EXPECT_FLOAT_EQ(nos->BoostValue, 2.5f);
}

TEST_F(NosButtonTest, DrainsRestsSixSecondsThenRefillsAtItsLevelsRate) {
    Nitro(2);
    nos->OnClick();
    EXPECT_FLOAT_EQ(Boost(), 2.7f);
    // From 0.77 to below 0.151 at 0.15 a second: about 4.13 s.
    Run(4.0f);
    // After 4 s the bar is at about 0.77 - 0.60 = 0.17, still above the cut-off; the next quarter
    // second crosses it.
    EXPECT_TRUE(nos->isBoosting);
    Run(0.25f);
    EXPECT_FALSE(nos->isBoosting);
    EXPECT_FLOAT_EQ(Boost(), 1.0f);
    EXPECT_FALSE(nos->isAvailable);
    const float empty = bar->fillAmount;
    EXPECT_LT(empty, NosButton::kEmpty);
    nos->OnClick();
    EXPECT_FALSE(nos->isBoosting) << "at 0.164 or below the button only plays its empty sound";
    // The boost ended about 0.12 s before the last run finished, so this stops near 5.8 s of rest,
    // just short of the six.
    Run(5.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount, empty) << "six seconds without a refill";
    // That makes about 16.1 s since the boost ended: six of rest and ten of refill at 0.025 a
    // second, or 0.25 gained.
    Run(10.3f);
    EXPECT_NEAR(bar->fillAmount, empty + 0.025f * 10.0f, 0.006f);
    // Another 30 s would add 0.75 and carry the bar past 1 if nothing capped it.
    Run(30);
    EXPECT_NEAR(bar->fillAmount, NosButton::kFull, 0.001f) << "and it refills no further than 0.77";
}

TEST_F(NosButtonTest, StoppingByHandLeavesTheBarWithoutRefill) {
    Nitro(0);
    nos->OnClick();
    Run(1.0f);
    nos->OnClick();
    EXPECT_FALSE(nos->isBoosting);
    EXPECT_FLOAT_EQ(Boost(), 1.0f);
    const float left = bar->fillAmount;
    EXPECT_NEAR(left, 0.77f - 0.15f, 0.01f);
    // Long enough to notice a refill: after six seconds of rest, 14 s at level 0's 0.015 would add
    // 0.21.
    Run(20);
    EXPECT_FLOAT_EQ(bar->fillAmount, left) << "no refill until a later boost runs dry";
    nos->OnClick();
    EXPECT_TRUE(nos->isBoosting) << "what is left can still be used";
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

// The engine tone rises through each gear, drops back at the change, and sits higher under throttle.
TEST(StreetEngineSoundPitch, ClimbsThroughTheGears) {
    // The first argument is the share of top speed, the second the throttle. Samples at 0.19 and
    // 0.21 straddle a gear change, and the one at 0.01 compares the start of first gear with the
    // start of the next.
    EXPECT_FLOAT_EQ(StreetEngineSound::PitchAt(0, 0), 0.55f);
    EXPECT_GT(StreetEngineSound::PitchAt(0.19f, 0), StreetEngineSound::PitchAt(0.21f, 0)) << "a change";
    EXPECT_GT(StreetEngineSound::PitchAt(0.21f, 0), StreetEngineSound::PitchAt(0.01f, 0)) << "yet higher than first";
    EXPECT_GT(StreetEngineSound::PitchAt(0.5f, 1), StreetEngineSound::PitchAt(0.5f, 0));
    EXPECT_FLOAT_EQ(StreetEngineSound::PitchAt(1.5f, 0), StreetEngineSound::PitchAt(1.0f, 0)) << "held at top speed";
}

}  // namespace
}  // namespace sl::test
