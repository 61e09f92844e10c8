#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <functional>
#include <string>

namespace sl {

class Button;
class Label;

// The overlay of a house ad on screen: a full-screen card with a close button, an app-open card, a
// rewarded card that counts down and pays when the countdown runs out, or the consent form. Its clock
// is real time, so a paused game does not hold it. Enter, Escape and pad A or B work its button.
class HouseAdCard : public Component {
    SL_COMPONENT(HouseAdCard)
public:
    enum class Kind { FullScreen, AppOpen, Rewarded, Consent };

    struct Setup {
        Kind kind = Kind::FullScreen;
        std::string headline;
        std::string body;
        bool testAd = false;
        float rewardSeconds = 5.0f;
        std::function<void()> onEarned;  // rewarded: the countdown ran out
        std::function<void()> onClosed;  // every kind: the player closed the card
    };

    // Builds the card's widgets. Called once, right after the object was created.
    void Configure(Setup setup);

    // The close button (for the consent form: its accept button).
    void Close();

    void Update() override;
    void OnDestroy() override;

    // Reflected state.
    std::string KindName;
    std::string Headline;
    std::string Body;
    float SecondsLeft = 0.0f;
    bool Earned = false;
    bool Closed = false;

    // The countdown text of a rewarded card for `secondsLeft` ("Reward in 5", then "Reward earned").
    static std::string CountdownText(float secondsLeft, bool earned);

private:
    void BuildWidgets();
    void RefreshCountdown();

    Setup setup_;
    long shownFrame_ = 0;
    Ref<Label> countdown_;
    Ref<Label> closeCaption_;
};

}  // namespace sl
