#pragma once

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

#include <memory>
#include <string>

namespace sl {

// Keeps one app-open ad loaded and shows it when the game starts and whenever it comes back to the
// foreground (from the background, not from an ad of its own), unless a full-screen ad has just been
// on screen.
class AppOpenAdController : public Component {
    SL_COMPONENT(AppOpenAdController)
public:
    std::string AppOpenID;
    std::shared_ptr<Ad> appOpenAd;
    // On while a full-screen ad is up and for a moment after it closes, so that coming back from it
    // does not bring up a second ad.
    bool suppressAppOpenAd = false;

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    Sequence ResetAppOpenSuppression(float delay);
    void ReturnFromAd();

    void OnAppPause(bool paused) override;
    void OnDestroy() override;

    bool HasAppOpenAd() const { return appOpenAd != nullptr; }
    bool ShowingAd() const { return showing_; }

private:
    void Subscribe(const std::shared_ptr<Ad>& ad);

    bool showing_ = false;
};

}  // namespace sl
