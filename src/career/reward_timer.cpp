/*
 * Runs a reward cycle of four tasks: a countdown, a car series race, a multiplayer race and two
 * watched ads. ActivateReward resets the tasks, and each finished task queues a notice, tints its
 * icon and calls ReCheck, which offers the claim once the four flags are set. ClaimReward then
 * draws a car and pays one blueprint if that car still needs one. The object outlives scene
 * changes, so Update also hides what an earlier scene opened, and RefreshScreens brings newly
 * assigned screens up to date from the stored flags.
 */
#include "career/reward_timer.h"

#include "career/time_reward_manager.h"
#include "core/panel_anim.h"
#include "core/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/sprite.h"

#include <cmath>
#include <cstdio>

namespace sl {

SL_REGISTER(RewardTimer)
void RewardTimer::Reflect(ClassInfo<RewardTimer>& c) {
    c.Name("RewardTimer")
        .Field("TimeLeft", &RewardTimer::TimeLeft)
        .Field("TimerOn", &RewardTimer::TimerOn)
        .Field("Activated", &RewardTimer::Activated)
        .Field("TimerTxt", &RewardTimer::TimerTxt)
        .Field("min", &RewardTimer::min)
        .Field("sec", &RewardTimer::sec)
        .Field("fraction", &RewardTimer::fraction)
        .Field("TimerCompleted", &RewardTimer::TimerCompleted)
        .Field("CarSeriesPlayed", &RewardTimer::CarSeriesPlayed)
        .Field("MultiplayerPlayed", &RewardTimer::MultiplayerPlayed)
        .Field("AdsWatched", &RewardTimer::AdsWatched)
        .Field("AdsCount", &RewardTimer::AdsCount)
        .Field("ToClaim", &RewardTimer::ToClaim)
        .Field("Available", &RewardTimer::Available)
        .Field("MenuShown", &RewardTimer::MenuShown)
        .Field("RewardMenu", &RewardTimer::RewardMenu)
        .Field("ClaimMenu", &RewardTimer::ClaimMenu)
        .Field("ClaimMenuPopup", &RewardTimer::ClaimMenuPopup)
        .Field("TimerBase", &RewardTimer::TimerBase)
        .Field("ClaimButton", &RewardTimer::ClaimButton)
        .Field("DoneIcons", &RewardTimer::DoneIcons)
        .Field("CompletedColor", &RewardTimer::CompletedColor)
        .Field("NotCompletedColor", &RewardTimer::NotCompletedColor)
        .Field("ActivatedNotify", &RewardTimer::ActivatedNotify)
        .Field("TaskCompleted", &RewardTimer::TaskCompleted)
        .Field("VideoAdsCompleted", &RewardTimer::VideoAdsCompleted)
        .Field("CarSeriesCompleted", &RewardTimer::CarSeriesCompleted)
        .Field("MultiplayerCompleted", &RewardTimer::MultiplayerCompleted)
        .Field("ReadyToClaim", &RewardTimer::ReadyToClaim)
        .Field("TextLabel", &RewardTimer::TextLabel)
        .Field("RewardMenuTextLabel", &RewardTimer::RewardMenuTextLabel)
        .Field("BottomTimer", &RewardTimer::BottomTimer)
        .Field("RaceBottomTimer", &RewardTimer::RaceBottomTimer)
        .Field("BottomBase", &RewardTimer::BottomBase)
        .Field("RaceBottomBase", &RewardTimer::RaceBottomBase)
        .Field("CarNames", &RewardTimer::CarNames)
        .Field("CarDisplayName", &RewardTimer::CarDisplayName)
        .Field("CarIcons", &RewardTimer::CarIcons)
        .Field("UnknownIcon", &RewardTimer::UnknownIcon)
        .Field("CarDetails", &RewardTimer::CarDetails)
        .Field("NotFound", &RewardTimer::NotFound)
        .Field("InputBlocker", &RewardTimer::InputBlocker)
        .Field("RewardManager", &RewardTimer::RewardManager)
        .Message("ActivateReward", &RewardTimer::ActivateReward)
        .Message("CarSeriesTaskCompleted", &RewardTimer::CarSeriesTaskCompleted)
        .Message("MultiplayerTaskCompleted", &RewardTimer::MultiplayerTaskCompleted)
        .Message("GetAdsCount", &RewardTimer::GetAdsCount)
        .Message("ClaimReward", &RewardTimer::ClaimReward)
        .Message("AvailableToClaim", &RewardTimer::AvailableToClaim)
        .Message("ShowBottom", &RewardTimer::ShowBottom)
        .Message("HideBottom", &RewardTimer::HideBottom)
        .Message("RaceShowBottom", &RewardTimer::RaceShowBottom)
        .Message("RaceHideBottom", &RewardTimer::RaceHideBottom)
        .Message("HideBlocker", &RewardTimer::HideBlocker)
        .Message("HideMenu", &RewardTimer::HideMenu)
        .Message("ShowMenuOnCall", &RewardTimer::ShowMenuOnCall)
        .Message("GetManager", &RewardTimer::GetManager)
        .Message("AssignBlocker", &RewardTimer::AssignBlocker)
        .Message("RefreshScreens", &RewardTimer::RefreshScreens);
}

namespace {
void Open(const Ref<GameObject>& obj) {
    if (obj) OpenPanel(obj.Get());
}
// Takes effect at once, while an object passed to Close can stay active for a while; code that
// must follow a Close waits on ActiveSelf.
void Hide(const Ref<GameObject>& obj) {
    if (obj) obj->SetActive(false);
}
void Close(const Ref<GameObject>& obj) {
    if (obj) ClosePanel(obj.Get());
}
void Show(const Ref<Label>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

// Splits the time into parts and returns them as text. For t = 64.5, u is 65.5, which gives 1
// minute, 5 seconds and 5 tenths, shown as "01:05:05": the tenths are padded to two digits.
std::string RewardTimer::FormatTime(float t, int& minutes, int& seconds, int& tenths) {
    // One second is added so that the first shown value is the full 15:00.
    float u = t + 1.0f;
    minutes = static_cast<int>(std::floor(u / 60.0f));
    seconds = static_cast<int>(std::fmod(u, 60.0f));
    tenths = static_cast<int>(std::fmod(10.0f * u, 10.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, seconds, tenths);
    return buf;
}

void RewardTimer::Awake() {
    Time::targetFrameRate = 300;
    // Keeps the countdown, the task flags and the notice queue alive across scene loads.
    DontDestroyOnLoad(gameObject());
    StartSequence("StartUp", StartUp());
}

Sequence RewardTimer::StartUp() {
    // Holds back the first cycle, with its notice and countdown, for a second and a half.
    co_await Wait(1.5f);
    ActivateReward();
}

void RewardTimer::Update() {
    // Comes before the early return, because bars and menus must also go when no countdown is
    // running.
    CloseWhatEarlierScenesOpened();
    if (!TimerOn || !Activated) return;
    if (TimeLeft > 0.0f) {
        // The step that crosses zero is still shown, and the task completes on the next frame:
        // 0.01 left minus a frame of 0.016 gives -0.006, which the added second in FormatTime
        // keeps from showing as negative.
        TimeLeft -= Time::deltaTime;
        ShowTime();
        return;
    }
    TimeLeft = 0.0f;
    // Clearing both flags stops the countdown until ActivateReward sets them again.
    TimerOn = Activated = false;
    if (!TimerCompleted) CompleteTimerTask();
}

void RewardTimer::ShowTime() {
    TimerTxt = FormatTime(TimeLeft, min, sec, fraction);
    Show(TextLabel, TimerTxt);
    Show(RewardMenuTextLabel, TimerTxt);
    Show(BottomTimer, TimerTxt);
    Show(RaceBottomTimer, TimerTxt);
}

// Starts a cycle from nothing. Called in the middle of one, it drops the finished tasks, the ad
// count and an unclaimed reward.
void RewardTimer::ActivateReward() {
    Notify(ActivatedNotify);
    Activated = true;
    ToClaim = false;
    Available = false;
    TimeLeft = kCycleSeconds;
    TimerOn = true;
    TimerCompleted = CarSeriesPlayed = MultiplayerPlayed = AdsWatched = false;
    AdsCount = 0;
    Open(TimerBase);
    Hide(ClaimButton);
    // Closing takes several frames, so it runs as a sequence, and just when the menu is really
    // open.
    if (ClaimMenu && ClaimMenu->ActiveSelf()) StartSequence("CloseClaimMenu", CloseClaimMenu());
    for (size_t i = 0; i < DoneIcons.size(); ++i) TintIcon(i, NotCompletedColor);
    SetCheckLabel("CHECK STATUS");
}

Sequence RewardTimer::CloseClaimMenu() {
    Close(ClaimMenuPopup);
    // The claim menu goes with its popup, so that the next claim opens both again. (The condition
    // captures only `this`: a wait condition holding a reference by value breaks under GCC 12.)
    co_await WaitUntil([this] { return !ClaimMenuPopup || !ClaimMenuPopup->ActiveSelf(); });
    Hide(ClaimMenu);
}

// Queues a notice so that they appear one after another. The duplicate check covers waiting
// notices; the one on screen has already left the queue and can be queued again.
void RewardTimer::Notify(const Ref<GameObject>& notification) {
    if (!notification) return;
    for (const Ref<GameObject>& n : notices_)
        if (n.Get() == notification.Get()) return;  // already waiting
    notices_.push_back(notification);
    // Starts the sequence just for the first entry with nothing on screen. Otherwise the running
    // loop picks the entry up, and a second loop would open notices over each other.
    if (!showing_ && notices_.size() == 1) StartSequence("Notices", ShowNotices());
}

Sequence RewardTimer::ShowNotices() {
    while (!notices_.empty()) {
        showing_ = notices_.front();
        // Removed before the waits below, so notices added meanwhile go behind the remaining ones.
        notices_.erase(notices_.begin());
        // Skips an entry whose object no longer exists by the time its turn comes.
        if (!showing_) continue;
        Open(showing_);
        co_await Wait(3.7f);
        Close(showing_);
        // The next one opens once this one has slid away. (The condition captures only `this`.)
        co_await WaitUntil([this] { return !showing_ || !showing_->ActiveSelf(); });
        // Notify reads an empty showing_ as a free screen; left set after the last notice, it
        // would keep the sequence from starting again.
        showing_.Reset();
    }
}

void RewardTimer::CloseWhatEarlierScenesOpened() {
    // The bars belong to the race that opened them and the menus to the garage visit: a scene change
    // (a loading screen, the pause menu's quit) takes them away, as the next scene opens its own.
    const std::string& scene = SceneName();
    // An empty name means there is nothing to take away. Clearing it before hiding makes this
    // happen once per opening instead of on each frame in the new scene.
    if (!barScene_.empty() && barScene_ != scene) {
        barScene_.clear();
        Hide(BottomBase);
    }
    if (!raceBarScene_.empty() && raceBarScene_ != scene) {
        raceBarScene_.clear();
        Hide(RaceBottomBase);
    }
    // One name covers the reward and claim menus, since ShowMenuOnCall and ClaimReward both set
    // it; the blocker goes too, or it would stay on without its menu.
    if (!menuScene_.empty() && menuScene_ != scene) {
        menuScene_.clear();
        Hide(RewardMenu);
        Hide(ClaimMenu);
        Hide(InputBlocker);
    }
}

const std::string& RewardTimer::SceneName() {
    // The function returns a reference, so the empty name used without an engine must outlive the
    // call.
    static const std::string kNone;
    return Engine::CurrentOrNull() ? Engine::Current().ActiveSceneName() : kNone;
}

// Index 0 is the countdown, 1 the car series, 2 multiplayer and 3 the ads. Missing icons and
// objects without a Sprite are skipped.
void RewardTimer::TintIcon(size_t index, Color color) {
    if (index >= DoneIcons.size() || !DoneIcons[index]) return;
    if (auto* sprite = DoneIcons[index]->GetComponent<Sprite>()) sprite->color = color;
}

void RewardTimer::SetCheckLabel(const std::string& text) {
    // Until GetManager has supplied a manager the text is dropped, not kept for later.
    if (RewardManager) Show(RewardManager->CheckLabel, text);
}

void RewardTimer::CompleteTimerTask() {
    TimerCompleted = true;
    Notify(TaskCompleted);
    TintIcon(0, CompletedColor);
    ReCheck();
    // Stored after the last countdown text, so that RefreshScreens gives "READY" to labels
    // assigned later.
    TimerTxt = "READY";
    Show(RewardMenuTextLabel, TimerTxt);
}

void RewardTimer::CarSeriesTaskCompleted() {
    // Counts once per cycle; further races neither queue another notice nor run ReCheck again.
    if (CarSeriesPlayed) return;
    CarSeriesPlayed = true;
    Notify(CarSeriesCompleted);
    TintIcon(1, CompletedColor);
    ReCheck();
}

void RewardTimer::MultiplayerTaskCompleted() {
    if (MultiplayerPlayed) return;
    MultiplayerPlayed = true;
    Notify(MultiplayerCompleted);
    TintIcon(2, CompletedColor);
    ReCheck();
}

// Counts one watched ad, despite the name. The first call gives 1, the second gives 2 and
// completes the task, and a third changes nothing because CompleteAdsTask finds AdsWatched set.
void RewardTimer::GetAdsCount() {
    if (AdsCount == 2) {
        CompleteAdsTask();
        return;
    }
    if (AdsWatched) return;
    ++AdsCount;
    if (AdsCount == 2) CompleteAdsTask();
}

void RewardTimer::CompleteAdsTask() {
    if (AdsWatched) return;
    AdsWatched = true;
    Notify(VideoAdsCompleted);
    TintIcon(3, CompletedColor);
    ReCheck();
}

// Called after each task, so they can finish in any order and the last one opens the claim. The
// guards in the task methods keep this from repeating within a cycle.
void RewardTimer::ReCheck() {
    if (!(TimerCompleted && CarSeriesPlayed && MultiplayerPlayed && AdsWatched)) return;
    Available = true;
    Hide(TimerBase);
    Open(ClaimButton);
    AvailableToClaim();
    // Remembered for RefreshScreens, which uses it to choose between the claim button and the
    // timer.
    ToClaim = true;
    SetCheckLabel("CLAIM NOW");
}

void RewardTimer::AvailableToClaim() { Notify(ReadyToClaim); }

// Draws an index into CarNames, CarIcons and CarDisplayName, which must list the cars in the same
// order. A car with 4 of 5 blueprints goes to 5; drawn again at 5 of 5 it pays nothing and the
// not-found panel opens.
void RewardTimer::ClaimReward() {
    Log::Diagnostic("BLUE PRINTS");
    int n = Random::Range(0, 9);
    // Clears the result of an earlier draw, since these objects may still be active from it.
    for (const auto& icon : CarIcons) Hide(icon);
    Hide(NotFound);
    // A draw beyond the list becomes an empty name, which is logged and paid as nothing.
    std::string carName = n < static_cast<int>(CarNames.size()) ? CarNames[n] : std::string();
    bool paid = false;
    if (!carName.empty()) {
        std::string ownedKey = keys::CarKey(carName, keys::kBluePrints);
        int owned = ProfileStore::GetInt(ownedKey);
        int total = ProfileStore::GetInt(keys::CarKey(carName, keys::kTotalBluePrints));
        if (owned < total) {
            ProfileStore::SetInt(ownedKey, mathf::SaturatingAdd(owned, 1));
            Hide(UnknownIcon);
            if (n < static_cast<int>(CarIcons.size())) Open(CarIcons[n]);
            // Falls back to the car's key name when the display names are fewer than the cars.
            Show(CarDetails, n < static_cast<int>(CarDisplayName.size()) ? CarDisplayName[n] : carName);
            paid = true;
        }
    } else {
        Log::Error("RewardTimer: no car name at number " + std::to_string(n));
    }
    if (!paid) {
        Show(CarDetails, "");  // no car's name from an earlier draw
        Open(NotFound);
    }
    Hide(RewardMenu);
    Open(ClaimMenu);
    Open(ClaimMenuPopup);
    // Ties the claim menu to this scene, so the next scene change hides it.
    menuScene_ = SceneName();
}

void RewardTimer::ShowBottom() {
    Open(BottomBase);
    barScene_ = SceneName();
}
// The remembered scene stays set; the later scene change then hides a bar that is already closed,
// which does no harm.
void RewardTimer::HideBottom() { Close(BottomBase); }
void RewardTimer::RaceShowBottom() {
    Open(RaceBottomBase);
    raceBarScene_ = SceneName();
}
void RewardTimer::RaceHideBottom() { Close(RaceBottomBase); }

void RewardTimer::HideBlocker() { Hide(InputBlocker); }

void RewardTimer::HideMenu() {
    Close(RewardMenu);
    // The blocker goes at once, without waiting for the menu to finish closing.
    HideBlocker();
}

void RewardTimer::ShowMenuOnCall() {
    Open(RewardMenu);
    if (InputBlocker) InputBlocker->SetActive(true);
    menuScene_ = SceneName();
}

void RewardTimer::RefreshScreens() {
    // Same order as the icon indices used by the task methods; the limit of 4 below keeps extra
    // icons from reading past this array.
    const bool done[] = {TimerCompleted, CarSeriesPlayed, MultiplayerPlayed, AdsWatched};
    for (size_t i = 0; i < DoneIcons.size() && i < 4; ++i) TintIcon(i, done[i] ? CompletedColor : NotCompletedColor);
    if (ToClaim) {
        Hide(TimerBase);
        Open(ClaimButton);
    } else {
        Open(TimerBase);
        Hide(ClaimButton);
    }
    // A new screen shows the time as it is now ("READY" once the countdown ran out).
    if (!TimerTxt.empty())
        for (const Ref<Label>* label : {&RewardMenuTextLabel, &TextLabel, &BottomTimer, &RaceBottomTimer})
            Show(*label, TimerTxt);
}

// Stores the manager it is given, despite the name; SetCheckLabel reaches the check label through
// it.
void RewardTimer::GetManager(Ref<TimeRewardManager> manager) { RewardManager = manager; }
// Replaces the blocker used by the menu methods. An empty reference is accepted, as they test it
// before use.
void RewardTimer::AssignBlocker(Ref<GameObject> blocker) { InputBlocker = blocker; }

}  // namespace sl
