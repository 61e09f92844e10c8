/*
 * Fills the panel before a race with the title and detail held in GameManager's static fields, and
 * adds a ready display for multiplayer races. The texts are copied each time the panel is enabled,
 * so GameManager must be set up before then.
 */
#include "lobby/get_details.h"

#include "core/race_setup.h"
#include "fx/race_cards.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"

namespace sl {

void GetDetails::OnEnable() {
    if (TitleLabel) TitleLabel->text = GameManager::RaceTitle;
    if (DetailLabel) DetailLabel->text = GameManager::RaceDetail;
    if (GameManager::GameType != game_type::kMultiplayer) return;
    if (PlayerReady_Label) PlayerReady_Label->gameObject()->SetActive(true);
    if (ButtonLabel) ButtonLabel->text = "READY";
    // The message depends on the timer alone: OtherPlayerReady waits kReadySeconds and consults no
    // other player.
    StartSequence(OtherPlayerReady());
}

Sequence GetDetails::OtherPlayerReady() {
    co_await Wait(kReadySeconds);
    if (PlayerReady_Label) PlayerReady_Label->text = "Other Player Ready";
}

// The card's panel must exist, as it is used unchecked. Its labels may be null, since each use in
// GetDetails tests them.
GetDetails* AttachGetDetails(const racecards::IntroCard& card) {
    auto* d = card.panel->AddComponent<GetDetails>();
    d->TitleLabel = card.title;
    d->DetailLabel = card.detail;
    d->ButtonLabel = card.startLabel;
    d->PlayerReady_Label = card.playerReady;
    return d;
}

SL_REGISTER(GetDetails)
void GetDetails::Reflect(ClassInfo<GetDetails>& c) {
    using T = GetDetails;
    c.Name("GetDetails")
        .Field("TitleLabel", &T::TitleLabel)
        .Field("DetailLabel", &T::DetailLabel)
        .Field("ButtonLabel", &T::ButtonLabel)
        .Field("PlayerReady_Label", &T::PlayerReady_Label);
}

}  // namespace sl
