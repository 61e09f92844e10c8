/*
 * Activates the listed police objects once the delay has passed; in a delivery the sequence is not
 * started, so this component leaves them as they are.
 */
#include "track/enable_chaser.h"

#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "platform/core/reflection.h"

namespace sl {

void EnableChaser::Start() {
    if (GameManager::GameType != game_type::kDelivery) StartSequence("ReleaseCops", ReleaseCops());
}

Sequence EnableChaser::ReleaseCops() {
    co_await Wait(kDelay);
    for (const auto& cop : myCops) fx::SetActive(cop, true);
}

SL_REGISTER(EnableChaser)
void EnableChaser::Reflect(ClassInfo<EnableChaser>& c) {
    c.Name("EnableChaser").Field("myCops", &EnableChaser::myCops);
}

}  // namespace sl
