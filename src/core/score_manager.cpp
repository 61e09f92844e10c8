/*
 * Copies the win reward out of the race setup at start, then adds cash and mod points each time
 * AddCops is called or messaged.
 */
#include "core/score_manager.h"

#include "core/race_setup.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(ScoreManager)
void ScoreManager::Reflect(ClassInfo<ScoreManager>& c) {
    c.Name("ScoreManager")
        .Field("DriftScore", &ScoreManager::DriftScore)
        .Field("CopScore", &ScoreManager::CopScore)
        .Field("myBonus", &ScoreManager::myBonus)
        .Field("GoldAmount", &ScoreManager::GoldAmount)
        .Message("AddCops", &ScoreManager::AddCops);
}

void ScoreManager::Start() {
    myBonus = GameManager::myBonus;
    GoldAmount = GameManager::GoldAmount;
}

void ScoreManager::AddCops(int score) {
    CopScore += score;
    // The upper bound is excluded, so 89 is the highest draw.
    DriftScore += Random::Range(50, 90);
}

}  // namespace sl
