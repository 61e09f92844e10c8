#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/ui/label.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;
class TimeRewardManager;

// The timed reward: a 15-minute countdown and three more tasks (a series race, an online race, two
// rewarded ads); with all four done the player claims a random blueprint. It lives on the persistent
// object "RewardSystem" for the whole run and nothing of it is saved, so every launch starts a fresh
// cycle.
class RewardTimer : public Component {
    SL_COMPONENT(RewardTimer)
public:
    static constexpr float kCycleSeconds = 900.0f;

    // Countdown.
    float TimeLeft = 0.0f;
    bool TimerOn = false;
    bool Activated = false;
    std::string TimerTxt;
    int min = 0;
    int sec = 0;
    int fraction = 0;

    // Tasks.
    bool TimerCompleted = false;
    bool CarSeriesPlayed = false;
    bool MultiplayerPlayed = false;
    bool AdsWatched = false;
    int AdsCount = 0;
    bool ToClaim = false;
    bool Available = false;
    bool MenuShown = false;

    // Menus and notifications.
    Ref<GameObject> RewardMenu;
    Ref<GameObject> ClaimMenu;
    Ref<GameObject> ClaimMenuPopup;
    Ref<GameObject> TimerBase;
    Ref<GameObject> ClaimButton;
    std::vector<Ref<GameObject>> DoneIcons;  // 0 countdown, 1 series race, 2 online race, 3 ads
    Color CompletedColor{0.25f, 0.85f, 0.35f, 1.0f};
    Color NotCompletedColor{0.45f, 0.47f, 0.52f, 1.0f};
    Ref<GameObject> ActivatedNotify;
    Ref<GameObject> TaskCompleted;
    Ref<GameObject> VideoAdsCompleted;
    Ref<GameObject> CarSeriesCompleted;
    Ref<GameObject> MultiplayerCompleted;
    Ref<GameObject> ReadyToClaim;
    Ref<Label> TextLabel;
    Ref<Label> RewardMenuTextLabel;
    Ref<Label> BottomTimer;
    Ref<Label> RaceBottomTimer;
    Ref<GameObject> BottomBase;
    Ref<GameObject> RaceBottomBase;

    // The reward: cars 0 to 8.
    std::vector<std::string> CarNames;
    std::vector<std::string> CarDisplayName;
    std::vector<Ref<GameObject>> CarIcons;
    Ref<GameObject> UnknownIcon;
    Ref<Label> CarDetails;
    Ref<GameObject> NotFound;

    // Connected by the garage while it is loaded.
    Ref<GameObject> InputBlocker;
    Ref<TimeRewardManager> RewardManager;

    void Awake() override;
    void Update() override;

    void ActivateReward();
    void CarSeriesTaskCompleted();
    void MultiplayerTaskCompleted();
    void GetAdsCount();
    void ClaimReward();
    void AvailableToClaim();
    void ShowBottom();
    void HideBottom();
    void RaceShowBottom();
    void RaceHideBottom();
    void HideBlocker();
    // The reward menu's close button: the menu with its closing animation, and the blocker.
    void HideMenu();
    void ShowMenuOnCall();
    void GetManager(Ref<TimeRewardManager> manager);
    void AssignBlocker(Ref<GameObject> blocker);
    // Brings a newly built set of screens up to the cycle's state: task icons, countdown or claim
    // button, and the shown time.
    void RefreshScreens();

    // The shown form of a countdown value t: minutes, seconds and tenths of t + 1, as "MM:SS:TT".
    static std::string FormatTime(float t, int& minutes, int& seconds, int& tenths);

    // Notices waiting for the one on screen to close, first first.
    const std::vector<Ref<GameObject>>& PendingNotices() const { return notices_; }

private:
    Sequence StartUp();
    // Shows a notification after those before it: each stays 3.7 s, then closes, then the next opens.
    void Notify(const Ref<GameObject>& notification);
    Sequence ShowNotices();
    void CloseWhatEarlierScenesOpened();
    static const std::string& SceneName();
    Sequence CloseClaimMenu();
    void ShowTime();
    void CompleteTimerTask();
    void CompleteAdsTask();
    void TintIcon(size_t index, Color color);
    void ReCheck();
    void SetCheckLabel(const std::string& text);

    std::vector<Ref<GameObject>> notices_;
    Ref<GameObject> showing_;
    std::string barScene_;      // the scene that opened the drag races' bottom bar
    std::string raceBarScene_;  // the scene that opened the track races' one
    std::string menuScene_;     // the scene that opened the reward or the claim menu
};

}  // namespace sl
