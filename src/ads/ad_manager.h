#pragma once

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sl {

class AppOpenAdController;

// Keeps one full-screen ad loaded on the persistent object "Interstitial Ad" and shows it when a
// scene asks with "ShowBanner" or "ShowKavorBanner". The callers decide when an ad is due; this
// decides whether one is ready.
class AdManager : public Component {
    SL_COMPONENT(AdManager)
public:
    std::string FullScreenID;
    std::string TestID;
    bool TestAds = false;

    std::shared_ptr<Ad> interstitial;
    Ref<AppOpenAdController> AppOpen;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    void LoadSplash() { LoadAd(); }
    void ShowBanner();
    void ShowKavorBanner() { ShowBanner(); }
    void ShowSplah() { ShowBanner(); }
    // The consent step: asks the consent companion and shows its form when one is required. Nothing in
    // the game starts it; ads are initialised without it.
    void OldStart();

    bool HasInterstitial() const { return interstitial != nullptr; }
    // A full-screen ad is on screen: further show and load requests wait for it to close.
    bool ShowingAd() const { return showing_; }
    // The consent step's state, for scripts: "", "asking", "form", "done".
    std::string ConsentStep;

private:
    void Subscribe(const std::shared_ptr<Ad>& ad);
    void AskConsent(bool formShown);

    bool showing_ = false;
};

}  // namespace sl
