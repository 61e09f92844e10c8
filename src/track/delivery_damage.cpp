/*
 * Takes crash damage off a delivery car's health and passes the result to the label, the bar and
 * the notice; the finish line later reads Damage to decide the delivery.
 */
#include "track/delivery_damage.h"

#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <string>

namespace sl {

// Damage holds the health left, not the harm done. The result is truncated: a hit of 2.5 on 100
// leaves 97, while the notice is sent 2.
void DeliveryDamage::GetDamage(float damage) {
    if (GameManager::GameType != game_type::kDelivery) return;
    // No lower bound: a wrecked delivery reads below zero.
    Damage = static_cast<int>(static_cast<float>(Damage) - damage);
    SetLabelText(DamageLabel, std::to_string(Damage) + " %");
    percent = static_cast<float>(Damage) / 100.0f;
    if (bar) bar->fillAmount = percent;
    if (NotificationManager) NotificationManager->SendMessage("ShowDamage", static_cast<int>(damage));
}

SL_REGISTER(DeliveryDamage)
void DeliveryDamage::Reflect(ClassInfo<DeliveryDamage>& c) {
    using T = DeliveryDamage;
    c.Name("DeliveryDamage")
        .Field("Damage", &T::Damage)
        .Field("percent", &T::percent)
        .Field("DamageLabel", &T::DamageLabel)
        .Field("bar", &T::bar)
        .Field("NotificationManager", &T::NotificationManager)
        .Message("GetDamage", &T::GetDamage);
}

}  // namespace sl
