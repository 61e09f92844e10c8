/*
 * Plays two timed notices as sequences: each fills a label, shows its card, waits and hides the
 * card again. They use separate cards and labels, so one can run while the other is up. The police
 * notice also pays its amount into the score.
 */
#include "track/show_notification.h"

#include "core/score_manager.h"
#include "fx/clip_control.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"

#include <string>

namespace sl {

Sequence ShowNotification::CopsAvoided() {
    co_await Wait(0.2f);
    fx::SetActive(base, true);
    // The amount is drawn once and used for both the text and the score, so the player is paid the
    // figure shown.
    const int amount = Random::Range(425, 545);
    SetLabelText(NotifyLabel, "Cops Avoided + " + std::to_string(amount));
    if (scoreManager) scoreManager->AddCops(amount);
    co_await Wait(kNoticeSeconds);
    fx::SetActive(base, false);
}

Sequence ShowNotification::ShowDamage(int damage) {
    fx::SetActive(DamageBase, true);
    DamageAmount = damage;
    SetLabelText(DamageLabel, "Damage  -" + std::to_string(damage));
    co_await Wait(kNoticeSeconds);
    fx::SetActive(DamageBase, false);
}

SL_REGISTER(ShowNotification)
void ShowNotification::Reflect(ClassInfo<ShowNotification>& c) {
    using T = ShowNotification;
    c.Name("ShowNotification")
        .Field("NotifyLabel", &T::NotifyLabel)
        .Field("base", &T::base)
        .Field("scoreManager", &T::scoreManager)
        .Field("DamageBase", &T::DamageBase)
        .Field("DamageLabel", &T::DamageLabel)
        .Field("DamageAmount", &T::DamageAmount)
        .Message("CopsAvoided", &T::CopsAvoided)
        .Message("ShowDamage", &T::ShowDamage);
}

}  // namespace sl
