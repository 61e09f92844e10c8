#include "platform/ads/house_ad_card.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

namespace sl {

SL_REGISTER(HouseAdCard)
void HouseAdCard::Reflect(ClassInfo<HouseAdCard>& c) {
    c.Name("HouseAdCard")
        .Field("Kind", &HouseAdCard::KindName)
        .Field("Headline", &HouseAdCard::Headline)
        .Field("Body", &HouseAdCard::Body)
        .Field("SecondsLeft", &HouseAdCard::SecondsLeft)
        .Field("Earned", &HouseAdCard::Earned)
        .Field("Closed", &HouseAdCard::Closed)
        .Message("Close", &HouseAdCard::Close);
}

namespace {
const char* KindText(HouseAdCard::Kind kind) {
    switch (kind) {
        case HouseAdCard::Kind::FullScreen: return "FullScreen";
        case HouseAdCard::Kind::AppOpen: return "AppOpen";
        case HouseAdCard::Kind::Rewarded: return "Rewarded";
        case HouseAdCard::Kind::Consent: return "Consent";
    }
    return "?";
}
}  // namespace

std::string HouseAdCard::CountdownText(float secondsLeft, bool earned) {
    if (earned) return "Reward earned";
    int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    return "Reward in " + std::to_string(whole);
}

void HouseAdCard::Configure(Setup setup) {
    setup_ = std::move(setup);
    KindName = KindText(setup_.kind);
    Headline = setup_.headline;
    Body = setup_.body;
    SecondsLeft = setup_.kind == Kind::Rewarded ? setup_.rewardSeconds : 0.0f;
    Earned = false;
    BuildWidgets();
}

void HouseAdCard::Update() {
    if (Closed || setup_.kind != Kind::Rewarded || Earned) return;
    SecondsLeft -= Time::unscaledDeltaTime;
    if (SecondsLeft <= 0.0f) {
        SecondsLeft = 0.0f;
        Earned = true;
        if (setup_.onEarned) setup_.onEarned();
    }
    RefreshCountdown();
}

void HouseAdCard::Close() {
    if (Closed) return;
    Closed = true;
    if (setup_.onClosed) setup_.onClosed();
    Destroy(gameObject());
}

void HouseAdCard::OnDestroy() {
    // Taken down by something else than its button (its ad destroyed, the game closing).
    if (Closed) return;
    Closed = true;
    if (setup_.onClosed) setup_.onClosed();
}

void HouseAdCard::BuildWidgets() {}

void HouseAdCard::RefreshCountdown() {}

}  // namespace sl
