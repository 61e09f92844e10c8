#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class Label;
class Sprite;

// The health of the car in a delivery: every crash ("GetDamage", 1 to 4) takes that much off, shows
// it on the health display and in a notice. Outside deliveries crashes cost nothing.
class DeliveryDamage : public Component {
    SL_COMPONENT(DeliveryDamage)
public:
    int Damage = 100;
    float percent = 1.0f;
    Ref<Label> DamageLabel;
    Ref<Sprite> bar;
    Ref<GameObject> NotificationManager;  // shows the damage notice ("ShowDamage")

    void GetDamage(float damage);
};

}  // namespace sl
