/*
 * Runs a house ad's card from the moment it comes up until it is gone, and reports back only
 * through the two callbacks in its Setup. Configure stores the setup and builds the widgets.
 * Update then watches the keys and, on a rewarded card, runs the countdown down to the reward. The
 * button, the keys and the destruction of the object all end in onClosed, and the shared Closed
 * flag keeps that callback to a single call.
 */
#include "platform/ads/house_ad_card.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

#include <cmath>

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
        case HouseAdCard::Kind::FullScreen:
            return "FullScreen";
        case HouseAdCard::Kind::AppOpen:
            return "AppOpen";
        case HouseAdCard::Kind::Rewarded:
            return "Rewarded";
        case HouseAdCard::Kind::Consent:
            return "Consent";
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return "?";
}
}  // namespace

// Rounds up, so the text shows 1 until the time is really up: 4.2 s left reads "Reward in 5" and
// 0.3 s reads "Reward in 1". Negative time counts as 0.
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
    // Has to be set before BuildWidgets, which writes it into the first countdown text. Kinds
    // without a reward stay at 0.
    SecondsLeft = setup_.kind == Kind::Rewarded ? setup_.rewardSeconds : 0.0f;
    Earned = false;
    shownFrame_ = Time::frameCount;
    BuildWidgets();
}

void HouseAdCard::Update() {
    if (Closed) return;
    // The game does not read input under the card; its keys and pad buttons are the card's. Not in
    // the frame it came up, whose key may have been the press that asked for the ad.
    if (Time::frameCount > shownFrame_ &&
        (Input::RawKeyDown(Key::Enter) || Input::RawKeyDown(Key::Escape) || Input::RawPadButtonDown(PadButton::A) ||
         Input::RawPadButtonDown(PadButton::B))) {
        Close();
        return;
    }
    // Past this point there is only a rewarded card still counting; once Earned is set, onEarned
    // cannot run again.
    if (setup_.kind != Kind::Rewarded || Earned) return;
    SecondsLeft -= Time::unscaledDeltaTime;
    // With rewardSeconds at 0 the card pays in its first Update that gets this far.
    if (SecondsLeft <= 0.0f) {
        SecondsLeft = 0.0f;
        Earned = true;
        if (setup_.onEarned) setup_.onEarned();
    }
    RefreshCountdown();
}

void HouseAdCard::Close() {
    if (Closed) return;
    // Set before the callback and Destroy, so that a nested Close or the OnDestroy that follows
    // finds the card closed and does not report it twice.
    Closed = true;
    if (setup_.onClosed) setup_.onClosed();
    Destroy(gameObject());
}

void HouseAdCard::OnDestroy() {
    // Taken down by something else than its button (its ad destroyed, the game closing).
    if (Closed) return;
    // The owner still has to hear of the end, since its onClosed lets go of the card and lifts the
    // pause. Destroy is not called here, as the object is already going.
    Closed = true;
    if (setup_.onClosed) setup_.onClosed();
}

void HouseAdCard::BuildWidgets() {
    namespace style = ui::style;
    GameObject* root = gameObject();
    ui::Fill().ApplyTo(*root->AddComponent<RectTransform>());
    // Dims the game to 18% of its brightness around the card.
    root->AddComponent<Sprite>()->color = Color{0.0f, 0.0f, 0.0f, 0.82f};
    root->AddComponent<InputBlocker>();
    // Over everything, the timed reward's screens included, for the eye and for touches.
    root->AddComponent<Canvas>()->sortingOrder = ui::layers::kSystem;

    // Opaque, so that nothing of the game shows through the ad.
    Sprite* card = ui::MakePanel(root, "Card", ui::Centered(760, 440), Color{0.11f, 0.125f, 0.165f, 1.0f});
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 760, 6), style::kAccent)->cornerRadius = 3;
    Sprite* badge = ui::MakeSprite(card, "Badge", ui::At(24, 24, setup_.testAd ? 96 : 44, 26), Color{1, 1, 1, 0.16f});
    badge->cornerRadius = 6;
    ui::MakeLabel(badge, "Text", ui::Fill(), setup_.testAd ? "TEST AD" : "AD", style::kSmallSize - 4, style::kTextDim);

    const char* kicker = "SHIFTLIGHT";
    std::string close = "CLOSE";
    // Picks the small line above the headline and the button's caption; FullScreen keeps the
    // defaults set above.
    switch (setup_.kind) {
        case Kind::AppOpen:
            kicker = "SHIFTLIGHT TIP";
            close = "CONTINUE TO THE GAME";
            break;
        case Kind::Rewarded:
            kicker = "REWARDED VIDEO";
            close = "SKIP (NO REWARD)";
            break;
        case Kind::Consent:
            kicker = "BEFORE WE START";
            close = "ACCEPT";
            break;
        case Kind::FullScreen:
            break;
    }
    ui::MakeLabel(card, "Kicker", ui::At(0, 70, 700, 28).Anchor({0.5f, 0}), kicker, style::kSmallSize, style::kAccent);
    Label* headline =
        ui::MakeLabel(card, "Headline", ui::At(0, 104, 700, 60).Anchor({0.5f, 0}), setup_.headline, style::kTitleSize);
    headline->bold = true;
    headline->shrinkToFit = true;
    ui::MakeLabel(card, "Body", ui::At(0, 176, 620, 90).Anchor({0.5f, 0}), setup_.body, style::kBodySize,
                  style::kTextDim, TextAlign::Top);
    // Other kinds leave countdown_ empty, which is why RefreshCountdown tests it.
    if (setup_.kind == Kind::Rewarded)
        countdown_ = ui::MakeLabel(card, "Countdown", ui::At(0, 120, 400, 36).Anchor({0.5f, 1}),
                                   CountdownText(SecondsLeft, false), style::kBodySize, style::kSuccess);
    // The button's callback holds a Ref and tests it before the call, so it does not lean on a
    // bare this.
    Ref<HouseAdCard> self(this);
    Button* button = ui::MakeButton(card, "CloseButton", ui::At(0, 36, 340, 64).Anchor({0.5f, 1}), close,
                                    setup_.kind == Kind::Rewarded ? style::kPanel : style::kAccent, [self] {
                                        if (self) self->Close();
                                    });
    // The caption is looked up by name so that RefreshCountdown can change it later. Each step is
    // dereferenced directly, so MakeButton has to go on creating a child called "Label" that
    // carries a Label.
    closeCaption_ = button->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Label>();
}

void HouseAdCard::RefreshCountdown() {
    if (countdown_) countdown_->text = CountdownText(SecondsLeft, Earned);
    // Once the reward is earned, the button must no longer say that closing skips it.
    if (Earned && closeCaption_) closeCaption_->text = "COLLECT AND CLOSE";
}

}  // namespace sl
