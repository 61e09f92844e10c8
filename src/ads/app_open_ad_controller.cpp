/*
 * Runs the load and show cycle of the app-open ad. A return from the background leads to
 * ShowAppOpenAd, which shows the held ad or, lacking one, loads it for next time; the ad's close
 * or failure then starts the next load. showing_ blocks loads and shows while an ad is up, and
 * suppressAppOpenAd, which AdManager switches on, blocks only the show on return.
 */
#include "ads/app_open_ad_controller.h"

#include "ads/ad_slot.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(AppOpenAdController)
void AppOpenAdController::Reflect(ClassInfo<AppOpenAdController>& c) {
    c.Name("AppOpenAdController")
        .Field("AppOpenID", &AppOpenAdController::AppOpenID)
        .Field("suppressAppOpenAd", &AppOpenAdController::suppressAppOpenAd)
        .ReadOnly("appOpenAd", &AppOpenAdController::HasAppOpenAd)
        .ReadOnly("showingAd", &AppOpenAdController::ShowingAd)
        .Message("LoadAppOpenAd", &AppOpenAdController::LoadAppOpenAd)
        .Message("ShowAppOpenAd", &AppOpenAdController::ShowAppOpenAd)
        .Message("ResetAppOpenSuppression", &AppOpenAdController::ResetAppOpenSuppression)
        .Message("ReturnFromAd", &AppOpenAdController::ReturnFromAd);
}

void AppOpenAdController::LoadAppOpenAd() {
    if (showing_) return;  // the close loads the next one; loading now would take the shown one away
    LoadAdSlot(this, &AppOpenAdController::appOpenAd, AdFormat::AppOpen, AppOpenID, &AppOpenAdController::Subscribe);
}

void AppOpenAdController::Subscribe(const std::shared_ptr<Ad>& ad) {
    Ref<AppOpenAdController> self(this);
    std::weak_ptr<Ad> weak = ad;
    // Closing and failing to show end the same way. showing_ is cleared first because
    // LoadAppOpenAd returns while it is set, and the weak pointer keeps the ad from owning itself
    // through its callbacks.
    auto next = [self, weak] {
        if (!self) return;
        self->showing_ = false;
        DropAd(self.Get(), &AppOpenAdController::appOpenAd, weak);
        self->LoadAppOpenAd();
    };
    ad->onClosed = next;
    ad->onFailedToShow = [next](const AdError&) { next(); };
    ad->onOpened = [] {};
    ad->onImpression = [] {};
    ad->onClicked = [] {};
    ad->onPaid = [](int64_t, const std::string&) {};
}

void AppOpenAdController::ShowAppOpenAd() {
    if (showing_) return;
    if (appOpenAd && appOpenAd->CanShowAd()) {
        // Set ahead of Show, so that a failure reported from inside Show is not overwritten.
        showing_ = true;
        appOpenAd->Show();
        return;
    }
    LoadAppOpenAd();
}

// AdManager starts and stops this sequence by its name, so the string must stay the same in both
// places. Stopping it during the wait leaves the suppression on.
Sequence AppOpenAdController::ResetAppOpenSuppression(float delay) {
    co_await Wait(delay);
    suppressAppOpenAd = false;
}

void AppOpenAdController::ReturnFromAd() { StartSequence("ResetAppOpenSuppression", ResetAppOpenSuppression(1.5f)); }

void AppOpenAdController::OnAppPause(bool paused) {
    // Closing an ad resumes the game too, but that is no return to it from elsewhere.
    if (Engine::Current().PauseChangeCause() != PauseCause::Background) return;
    // Going to the background arrives with paused true and does nothing; coming back arrives with
    // false and shows the ad unless suppressed.
    if (!paused && !suppressAppOpenAd) ShowAppOpenAd();
}

void AppOpenAdController::OnDestroy() {
    // Takes down an ad that may still be on screen before the reference to it is let go.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

}  // namespace sl
