#pragma once

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sl {

class RewardTimer;

// The garage's rewarded-ad offers (2000 money, 5 gold or a test drive): keeps one rewarded ad
// loaded, shows it when an offer is pressed and pays the prize on the main loop once the ad reports the
// reward earned: once per view, and nothing for a view closed early. With no ad ready the player gets
// the no-ads notice.
class KavorReward : public Component {
    SL_COMPONENT(KavorReward)
public:
    std::string RewardedID;
    std::string TestID;
    bool TestAds = false;
    Ref<GameObject> NoAds;
    Ref<GameObject> RewardReceived;
    Ref<GameObject> RewardMain;
    Ref<GameObject> TestDrivePopup;
    Ref<RewardTimer> rewardTimer;

    std::shared_ptr<Ad> rewardedAd;
    Ref<GameObject> creditManager;
    bool isRewarded = false;
    bool isGold = false;
    bool isTestDrive = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadRewarded();
    void ShowRewarded();
    void ShowGoldRewarded();
    void ShowTestDrive();

    bool HasAd() const { return rewardedAd != nullptr; }

private:
    bool ShowIfReady();
    void NoAdReady();
    void Subscribe(const std::shared_ptr<Ad>& ad);
    void Grant();
};

}  // namespace sl
