/*
 * Turns over one card of a supply drop. A press shuts the whole drop, then a sequence plays the
 * effect and the flip clip, has the manager pay the reward for this slot, and hides the card.
 */
#include "career/flip_card.h"

#include "career/black_market_manager.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

// Showing the card again makes it ready for a new press.
void FlipCard::OnEnable() { isFlipable = true; }

void FlipCard::OnClick() {
    if (!isFlipable || !blackMarketManager) return;
    // The drop shuts at the press, so a second card tapped while this one turns pays nothing.
    blackMarketManager->CloseDrop(isRare);
    StartSequence("Flip", Flip());
}

Sequence FlipCard::Flip() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    fx::PlayClip(gameObject(), "FlipOut");
    // The reward waits for the full clip, so the face is not revealed while the back is still
    // turning.
    co_await Wait(fx::ClipLength(gameObject(), "FlipOut"));
    if (isRare)
        blackMarketManager->GetRareSupply(myIndex);
    else
        blackMarketManager->GetCommonSupply(myIndex);
    gameObject()->SetActive(false);
}

SL_REGISTER(FlipCard)
void FlipCard::Reflect(ClassInfo<FlipCard>& c) {
    using T = FlipCard;
    c.Name("FlipCard")
        .Field("myIndex", &T::myIndex)
        .Field("isRare", &T::isRare)
        .Field("blackMarketManager", &T::blackMarketManager)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("isFlipable", &T::isFlipable)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
