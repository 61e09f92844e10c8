#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class GameObject;
class Label;
class ScoreManager;

// The race screen's notices: "Cops Avoided + n" when the player slips past a road block or a second
// police call (which pays n into the race's police earnings), and a delivery's "Damage  -n". Each
// notice stays up for 1.5 s of race time; a second one inside that time rewrites the text and goes
// when the first one's time is up.
class ShowNotification : public Component {
    SL_COMPONENT(ShowNotification)
public:
    Ref<Label> NotifyLabel;
    Ref<GameObject> base;  // the police notice
    Ref<ScoreManager> scoreManager;
    Ref<GameObject> DamageBase;
    Ref<Label> DamageLabel;
    int DamageAmount = 0;

    static constexpr float kNoticeSeconds = 1.5f;

    Sequence CopsAvoided();
    Sequence ShowDamage(int damage);
};

}  // namespace sl
