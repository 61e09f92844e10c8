/*
 * Takes a full-screen ad through a cycle of load, show, close and load again. Start brings up the
 * ad provider and starts the first loads; Subscribe hangs the callbacks on each ad that arrives,
 * and those callbacks start the next load. The showing_ flag ties the paths together: ShowBanner
 * sets it, the callbacks clear it, and LoadAd does nothing while it is set. Around each show the
 * app-open controller is held back through suppressAppOpenAd. The consent steps at the end run
 * apart from this cycle and only record their progress in ConsentStep.
 */
#include "ads/ad_manager.h"

#include "ads/ad_slot.h"
#include "ads/app_open_ad_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(AdManager)
void AdManager::Reflect(ClassInfo<AdManager>& c) {
    // Scenes send these messages by their string, so a changed name here breaks the senders
    // without a compile error.
    c.Name("AdManager")
        .Field("FullScreenID", &AdManager::FullScreenID)
        .Field("TestID", &AdManager::TestID)
        .Field("TestAds", &AdManager::TestAds)
        .Field("AppOpen", &AdManager::AppOpen)
        .Field("ConsentStep", &AdManager::ConsentStep)
        .ReadOnly("interstitial", &AdManager::HasInterstitial)
        .ReadOnly("showingAd", &AdManager::ShowingAd)
        .Message("LoadAd", &AdManager::LoadAd)
        .Message("LoadSplash", &AdManager::LoadSplash)
        .Message("ShowBanner", &AdManager::ShowBanner)
        .Message("ShowKavorBanner", &AdManager::ShowKavorBanner)
        .Message("ShowSplah", &AdManager::ShowSplah)
        .Message("OldStart", &AdManager::OldStart);
}

void AdManager::Awake() { DontDestroyOnLoad(gameObject()); }

void AdManager::Start() {
    // Must come before the first load, which reads FullScreenID.
    if (TestAds) FullScreenID = TestID;
    // Null when the object carries no such controller, so each use checks it first.
    AppOpen = GetComponent<AppOpenAdController>();
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) {
        Log::Warning("no ad provider in this run: ads are off");
        return;
    }
    // The callbacks may run after this component is destroyed; the Ref then tests false, where a
    // captured this would dangle.
    Ref<AdManager> self(this);
    sdk->Initialize([self](const AdInitStatus& status) {
        if (!self) return;
        for (const AdapterStatus& adapter : status.adapters) {
            Log::Debug("ad adapter " + adapter.name + (adapter.ready ? " ready" : " not ready"));
            if (self->AppOpen) self->AppOpen->LoadAppOpenAd();
            self->LoadAd();
        }
    });
}

// A load still in flight needs no handling here: its answer finds the owner gone and destroys the
// ad itself.
void AdManager::OnDestroy() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

void AdManager::LoadAd() {
    // Loading destroys the held ad: the one on screen would vanish without its close event, and the
    // close loads the next one anyway.
    if (showing_) return;
    LoadAdSlot(this, &AdManager::interstitial, AdFormat::FullScreen, FullScreenID, &AdManager::Subscribe);
}

void AdManager::Subscribe(const std::shared_ptr<Ad>& ad) {
    Ref<AdManager> self(this);
    // The ad owns its callbacks, so capturing a shared pointer to it would make a cycle and keep
    // it alive for good.
    std::weak_ptr<Ad> weak = ad;
    ad->onClosed = [self, weak] {
        if (!self) return;
        // Cleared before LoadAd below, which would otherwise return at once and leave no ad for
        // the next request.
        self->showing_ = false;
        if (AppOpenAdController* open = self->AppOpen.Get())
            open->StartSequence("ResetAppOpenSuppression", open->ResetAppOpenSuppression(1.5f));
        // Passes the closed ad itself, so that a different ad held by now stays in its slot.
        DropAd(self.Get(), &AdManager::interstitial, weak);
        self->LoadAd();
    };
    // The suppression stays on until a full-screen ad is next closed.
    ad->onFailedToShow = [self](const AdError& error) {
        if (!self) return;
        // The failed ad is not dropped here: the load that follows destroys whatever the slot
        // holds.
        self->showing_ = false;
        Log::Debug("full-screen ad failed to show: " + error.message);
        self->LoadAd();
    };
    ad->onOpened = [] {};
    ad->onImpression = [] {};
    ad->onClicked = [] {};
    ad->onPaid = [](int64_t, const std::string&) {};
}

void AdManager::ShowBanner() {
    if (showing_ && (!interstitial || interstitial->IsDestroyed())) showing_ = false;  // taken down unseen
    if (showing_) {
        Log::Debug("a full-screen ad is already on screen: the show request is ignored");
        return;
    }
    // With no ad ready, the request falls through to a load and shows nothing itself; a later
    // request shows the ad once it has arrived.
    if (interstitial && interstitial->CanShowAd()) {
        if (AppOpenAdController* open = AppOpen.Get()) {
            // A reset still pending from the previous ad must not lift the switch under this one.
            open->StopSequence("ResetAppOpenSuppression");
            open->suppressAppOpenAd = true;
        }
        // Set before Show, so that a callback running inside Show can clear it and have the last
        // word.
        showing_ = true;
        interstitial->Show();
        return;
    }
    LoadAd();
}

void AdManager::OldStart() {
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) return;
    AskConsent(false);
}

// Goes from "asking" to "done", or through "form" when consent is required. After the form it
// calls itself with formShown true, which skips the form branch, so one OldStart leads to one form
// at most.
void AdManager::AskConsent(bool formShown) {
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) return;
    ConsentStep = "asking";
    Ref<AdManager> self(this);
    ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    sdk->Consent().RequestUpdate(request, [self, formShown](const AdError* error) {
        if (!self) return;
        // Fetched afresh, since the provider may have changed between the request and its answer.
        AdSdk* sdk = AdSdk::Current();
        if (!sdk) return;
        if (error) {
            Log::Warning("consent update failed: " + error->message);
            self->ConsentStep = "done";
            return;
        }
        ConsentInformation& consent = sdk->Consent();
        if (!formShown && consent.IsFormAvailable() && consent.Status() == ConsentStatus::Required) {
            self->ConsentStep = "form";
            consent.LoadForm([self](std::shared_ptr<ConsentForm> form, const AdError* loadError) {
                if (!self) return;
                if (loadError || !form) {
                    self->ConsentStep = "done";
                    return;
                }
                form->Show([self](const AdError*) {
                    // Ask again once the form is gone, so that the new answer is known.
                    if (self) self->AskConsent(true);
                });
            });
            return;
        }
        self->ConsentStep = "done";
    });
}

}  // namespace sl
