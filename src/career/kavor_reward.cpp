/*
 * Offers rewarded ads for money, gold or a test drive. A Show method records which prize is at
 * stake and shows the loaded ad; the ad's callback raises a flag, and Update pays on the next
 * frame. One ad is held at a time, and closing it or failing to show it starts loading the next.
 */
#include "career/kavor_reward.h"

#include "ads/ad_slot.h"
#include "career/reward_timer.h"
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

#include <chrono>
#include <ctime>
#include <string>

namespace sl {
namespace {

// The moment of a gold offer as the decimal text of a 64-bit count: 100-nanosecond ticks since the
// year 1 of the local calendar.
std::string NowEncoded() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    constexpr int64_t kTicksToUnixEpoch = 621355968000000000LL;
    const int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    // The zone offset is in seconds, so it is scaled to microseconds before the sum is turned into
    // ticks. One hour east adds 3600 * 1000000 * 10 = 36000000000 ticks.
    const int64_t ticks = (micros + static_cast<int64_t>(local.tm_gmtoff) * 1000000) * 10 + kTicksToUnixEpoch;
    return std::to_string(ticks);
}

}  // namespace

void KavorReward::Start() {
    // The ID must be swapped before LoadRewarded below uses it.
    if (TestAds) RewardedID = TestID;
    creditManager = Engine::Current().Find("CreditManager");
    ProfileStore::SetInt(keys::kGoldRewarded, 0);
    LoadRewarded();
    // A timer assigned in the scene is kept; the search is only a fallback.
    if (!rewardTimer) {
        if (GameObject* system = Engine::Current().Find("RewardSystem"))
            rewardTimer = Ref<RewardTimer>(system->GetComponent<RewardTimer>());
    }
}

void KavorReward::OnDestroy() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
}

void KavorReward::LoadRewarded() {
    LoadAdSlot(this, &KavorReward::rewardedAd, AdFormat::Rewarded, RewardedID, &KavorReward::Subscribe);
}

void KavorReward::Subscribe(const std::shared_ptr<Ad>& ad) {
    // The ad can call back after this component is gone, so each callback checks self before using
    // it. The ad is held weakly, because a strong pointer inside its own callback would keep it
    // alive for good.
    Ref<KavorReward> self(this);
    std::weak_ptr<Ad> weak = ad;
    ad->onClosed = [self, weak] {
        if (!self) return;
        DropAd(self.Get(), &KavorReward::rewardedAd, weak);
        self->LoadRewarded();
    };
    ad->onFailedToShow = [self](const AdError&) {
        if (self) self->LoadRewarded();
    };
    ad->onOpened = [] {};
    ad->onImpression = [] {};
    ad->onClicked = [] {};
    ad->onPaid = [](int64_t, const std::string&) {};
}

bool KavorReward::ShowIfReady() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) return false;
    Ref<KavorReward> self(this);
    // The earned callback only raises the flag: the prize is paid in the next frame, once.
    rewardedAd->Show([self](const AdReward&) {
        if (self) self->isRewarded = true;
    });
    return true;
}

// Without an ad the player sees the notice in place of the offer, and a new load starts so that a
// later try can succeed.
void KavorReward::NoAdReady() {
    fx::SetActive(NoAds, true);
    LoadRewarded();
    fx::SetActive(RewardMain, false);
}

void KavorReward::ShowRewarded() {
    isRewarded = false;
    if (rewardedAd && rewardedAd->CanShowAd()) {
        // The prize is chosen before the ad is shown, because Grant reads these flags only once
        // the reward has been earned.
        isGold = false;
        isTestDrive = false;
        ShowIfReady();
    } else {
        NoAdReady();
    }
}

void KavorReward::ShowGoldRewarded() {
    isRewarded = false;
    if (rewardedAd && rewardedAd->CanShowAd()) {
        isGold = true;
        isTestDrive = false;
        ShowIfReady();
    } else {
        NoAdReady();
    }
    ProfileStore::SetString(keys::kPreviousDay, NowEncoded());
}

void KavorReward::ShowTestDrive() {
    isRewarded = false;
    if (rewardedAd && rewardedAd->CanShowAd()) {
        // isGold can keep its old value here, since Grant handles a test drive before it looks at
        // that flag.
        isTestDrive = true;
        ShowIfReady();
    } else {
        NoAdReady();
        isTestDrive = false;
        fx::SetActive(TestDrivePopup, false);
    }
}

void KavorReward::Update() {
    if (isRewarded) Grant();
}

void KavorReward::Grant() {
    // Cleared before anything is paid, so the next Update does not pay a second time.
    isRewarded = false;
    // A test drive ends here: it adds no money or gold, does not touch the reward timer and leaves
    // the panels as they are.
    if (isTestDrive) {
        isTestDrive = false;
        if (TestDrivePopup) TestDrivePopup->SendMessage("SetupTestdrive");
        return;
    }
    // The component is checked as well as the object, since a message to an object without a
    // CreditManager would leave the prize unpaid.
    if (creditManager && creditManager->GetComponent<CreditManager>()) {
        creditManager->SendMessage("AddReward", isGold);
    } else {
        // No wallet on screen: the prize is still the player's.
        AddToBalance(isGold ? keys::kGold : keys::kMoney,
                     isGold ? CreditManager::kRewardGold : CreditManager::kRewardMoney);
    }
    if (rewardTimer) rewardTimer->GetAdsCount();
    fx::SetActive(RewardReceived, true);
    fx::SetActive(RewardMain, false);
}

SL_REGISTER(KavorReward)
void KavorReward::Reflect(ClassInfo<KavorReward>& c) {
    using T = KavorReward;
    c.Name("KavorReward")
        .Field("RewardedID", &T::RewardedID)
        .Field("TestID", &T::TestID)
        .Field("TestAds", &T::TestAds)
        .Field("NoAds", &T::NoAds)
        .Field("RewardReceived", &T::RewardReceived)
        .Field("RewardMain", &T::RewardMain)
        .Field("TestDrivePopup", &T::TestDrivePopup)
        .Field("rewardTimer", &T::rewardTimer)
        .Field("creditManager", &T::creditManager)
        .Field("isRewarded", &T::isRewarded)
        .Field("isGold", &T::isGold)
        .Field("isTestDrive", &T::isTestDrive)
        .ReadOnly("rewardedAd", &T::HasAd)
        .Message("ShowRewarded", &T::ShowRewarded)
        .Message("ShowGoldRewarded", &T::ShowGoldRewarded)
        .Message("ShowTestDrive", &T::ShowTestDrive)
        .Message("LoadRewarded", &T::LoadRewarded);
}

}  // namespace sl
