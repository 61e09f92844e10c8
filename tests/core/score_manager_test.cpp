/*
 * Checks how the score component takes over the win reward and adds up bonuses during a race. It
 * copies the reward from GameManager once, so tests set the record before the first frame. AddCops
 * then adds the given cash to one total and a random amount of mod points to the other.
 */
#include "core/score_manager.h"

#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

#include "core_fixture.h"

namespace sl {
namespace {

class ScoreManagerTest : public test::CoreTest {
protected:
    ScoreManager* Build() {
        GameObject* obj = GameObject::Create("ScoreManager");
        return obj->AddComponent<ScoreManager>();
    }
};

TEST_F(ScoreManagerTest, CopiesTheWinRewardWhenTheRaceStarts) {
    GameManager::myBonus = 1200;
    GameManager::GoldAmount = 2;
    ScoreManager* score = Build();
    engine->Frame(kFrame);
    EXPECT_EQ(score->myBonus, 1200);
    EXPECT_EQ(score->GoldAmount, 2);
    GameManager::myBonus = 99;  // the race keeps what it started with
    engine->Frame(kFrame);
    EXPECT_EQ(score->myBonus, 1200);
}

TEST_F(ScoreManagerTest, NothingGradedMeansNothingEarned) {
    ScoreManager* score = Build();
    engine->Frame(kFrame);
    EXPECT_EQ(score->CopScore, 0);
    EXPECT_EQ(score->DriftScore, 0);
}

TEST_F(ScoreManagerTest, EveryBonusAddsItsCashAndFiftyToEightyNineModPoints) {
    Random::Seed(7);
    ScoreManager* score = Build();
    engine->Frame(kFrame);
    // The bounds start outside the possible range, so the first bonus replaces both.
    int cops = 0, lowest = 1000, highest = 0;
    const int grades[] = {15, 25, 50, 115, 225, 450};
    // Each of the six grades comes up 100 times, which makes 880 * 100 = 88000 cash. With 600
    // draws from 40 possible values both ends of the range are all but certain to appear, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 600; ++i) {
        int before = score->DriftScore;
        int grade = grades[i % 6];
        score->gameObject()->SendMessage("AddCops", grade);
        cops += grade;
        int drift = score->DriftScore - before;
        lowest = std::min(lowest, drift);
        highest = std::max(highest, drift);
    }
    EXPECT_EQ(score->CopScore, cops);
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(highest, 89);
}

}  // namespace
}  // namespace sl
