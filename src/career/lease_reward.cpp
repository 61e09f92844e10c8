#include "career/car_series.h"
#include "core/game_settings.h"
#include "core/panel_anim.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

namespace sl {

void LeaseReward::Start() {
    if (ProfileStore::GetInt(keys::kGameStarted) > 3) ProfileStore::SetInt(keys::kGoldRewarded, 0);
}

// Each time the offer comes up it offers again (a lease granted before leaves its notice behind), and
// asks for a video if it holds none: the offer sleeps, hidden, until the first lease is needed.
void LeaseReward::OnEnable() {
    fx::SetActive(RewardMain, true);
    fx::SetActive(RewardReceived, false);
    fx::SetActive(NoAds, false);
    if (!ad_) LoadAd();
}

void LeaseReward::LoadAd() {
    AdSdk* sdk = AdSdk::Current();
    if (!sdk || loading_) return;
    // The callbacks hold the offer weakly: it may be gone (the garage left) when the network answers.
    if (RewardedID.empty()) {
        const AdUnitSettings& ads = GameSettings::Get().Ads;
        RewardedID = ads.TestAds ? ads.RewardedTestID : ads.RewardedID;
    }
    Ref<LeaseReward> self(this);
    loading_ = true;
    sdk->Load(AdFormat::Rewarded, RewardedID, [self](std::shared_ptr<Ad> ad, const AdError* error) {
        if (!self) return;
        self->loading_ = false;
        if (error || !ad) return;
        // The ad is discarded on the next frame, not inside its own callback.
        ad->onClosed = [self] {
            if (self) self->adClosed = true;
        };
        ad->onFailedToShow = [self](const AdError&) {
            if (self) self->adClosed = true;
        };
        self->ad_ = std::move(ad);
    });
}

void LeaseReward::OnDestroy() {
    if (ad_) ad_->Destroy();
    ad_.reset();
}

void LeaseReward::GetName(const std::string& carName) { CarName = carName; }

void LeaseReward::Watch() {
    if (ad_ && !ad_->IsDestroyed() && ad_->CanShowAd()) {
        Ref<LeaseReward> self(this);
        ad_->Show([self](const AdReward&) {
            if (self) self->isRewarded = true;
        });
        return;
    }
    OpenPanel(NoAds.Get());
    LoadAd();
}

void LeaseReward::Update() {
    if (adClosed) {
        adClosed = false;
        if (ad_) ad_->Destroy();
        ad_.reset();
        fx::PauseAllAudio(false);
        LoadAd();
    }
    if (!isRewarded) return;
    ProfileStore::SetInt(keys::CarKey(CarName, keys::kLease), kLeaseRaces);
    isRewarded = false;
    adClosed = false;
    OpenPanel(RewardReceived.Get());
    fx::SetActive(RewardMain, false);
}

SL_REGISTER(LeaseReward)
void LeaseReward::Reflect(ClassInfo<LeaseReward>& c) {
    using T = LeaseReward;
    c.Name("LeaseReward")
        .Field("RewardedID", &T::RewardedID)
        .Field("NoAds", &T::NoAds)
        .Field("RewardReceived", &T::RewardReceived)
        .Field("RewardMain", &T::RewardMain)
        .Field("CarName", &T::CarName)
        .Field("isRewarded", &T::isRewarded)
        .Field("adClosed", &T::adClosed)
        .Message("GetName", &T::GetName)
        .Message("Watch", &T::Watch);
}

}  // namespace sl
