/*
 * Decides the race when the player's car enters the finish trigger, shows the result and later
 * pays it out. Start copies the race's settings from GameManager and the profile. OnTriggerEnter
 * leads once through PlayerCrossed to Decide, StopPlayer and the timed finish menu. SaveScore
 * comes in separately as a message: it relies on the amounts Decide left in the fields, writes
 * them to ProfileStore and ends in PayWin or PayLoss. The flags finished and paid_ hold each half
 * to a single run.
 */
#include "track/finish_line_js.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "core/season_points.h"
#include "fx/clip_control.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "track/car_reset_and_wrong_way.h"
#include "track/delivery_damage.h"
#include "track/race_timer.h"

namespace sl {

namespace {
bool Is(const char* type) { return GameManager::GameType == type; }
}  // namespace

void FinishLineJS::Start() {
    // The message goes out only when the object had to be looked up here; a rewardTimer that was
    // already set gets none.
    if (!rewardTimer) {
        rewardTimer = Find("RewardSystem");
        RewardTimerMessage("RaceShowBottom");
    }
    GameManager::isSeason = ProfileStore::GetString(keys::kSeasonActivated) == keys::kYes &&
                            ProfileStore::GetString(keys::kSeasonCompleted) != keys::kYes;
    StartSequence("FindCars", FindCars());
    isGold = GameManager::isGold;
    AlreadyPlayed = GameManager::AlreadyPlayed;
    if (Is(game_type::kTimeTrial)) {
        MissionTime = GameManager::MissionTime;
        SetLabelText(MissionTimeLabel, GameManager::MissionTimeLabel);
        fx::SetActive(TargetTimerBase, true);
    }
    if (Is(game_type::kDelivery)) fx::SetActive(CarHealthBase, true);
    FullScreenAd = Find("Interstitial Ad");
    // Without a stored value the field keeps what it had.
    if (ProfileStore::HasKey(keys::kPrestige)) Prestige = ProfileStore::GetString(keys::kPrestige);
}

Sequence FinishLineJS::FindCars() {
    // If the car fields are still empty when a car reaches the line, OnTriggerEnter falls back on
    // the root object of the collider that came in.
    co_await Wait(4.0f);
    PlayerCar = FindWithTag("Player");
    EnemyCar = FindWithTag("Enemy");
}

void FinishLineJS::RewardTimerMessage(const char* message) {
    if (rewardTimer) rewardTimer->SendMessage(message);
}

void FinishLineJS::OnTriggerEnter(const Collider& other) {
    // The colliders are told apart by the tags PlayerCar and EnemyCar, while FindCars looks for
    // objects tagged Player and Enemy.
    if (other.tag() != "PlayerCar") {
        if (other.tag() == "EnemyCar") {
            // An enemy at the line only marks the loss and gives up its controls; nothing is shown
            // until the player crosses. One that comes in after the decision still sets lose, but
            // the payout goes by Win, which stays as decided.
            lose = true;
            GameObject* enemy = EnemyCar ? EnemyCar.Get() : other.root();
            if (auto* car = enemy ? enemy->GetComponent<CarController>() : nullptr) car->canControl = false;
        }
        return;
    }
    // The player's car is in: the race is decided once, however it moves about the line afterwards.
    if (finished) return;
    finished = true;
    if (!PlayerCar) PlayerCar = other.root();
    PlayerCrossed();
}

void FinishLineJS::PlayerCrossed() {
    RewardTimerMessage("RaceHideBottom");
    if (RaceTimer* timer = TimerObj.Get()) {
        // The timer is stopped and read before Decide, which compares CurrentMissionTime with the
        // limit. With no timer the field keeps its earlier value.
        timer->StopTimer();
        CurrentMissionTime = timer->TimeMiliSec;
    }
    Decide();
    StopPlayer();
    StartSequence("FinishMenu", ShowFinishMenu());
}

// On entry lose is already true if an enemy crossed first. A time trial can add a loss but does
// not clear one, while a delivery and a test drive overwrite it. Every other type is settled by
// who crossed first. The last branch goes by lose alone and brings Win into line with it.
void FinishLineJS::Decide() {
    if (Is(game_type::kTimeTrial)) {
        // Reaching the limit exactly is a loss: with a limit of 90, a time of 90 fails.
        if (CurrentMissionTime >= GameManager::MissionTime)
            lose = true;
        else
            Win = true;
    }
    if (Is(game_type::kDelivery)) {
        auto* damage = PlayerCar ? PlayerCar->GetComponent<DeliveryDamage>() : nullptr;
        // A car without the damage component counts as unharmed.
        PlayerHealth = damage ? damage->Damage : 100;
        TargetHealth = GameManager::DeliveryHealth;
        // The mission promises the car arrives with this much health: arriving with less fails it.
        Win = PlayerHealth >= TargetHealth;
        lose = !Win;
    }
    if (Is(game_type::kTestDrive)) {
        Win = true;
        lose = false;
    }
    auto* audio = GetComponent<AudioSource>();
    if (lose) {
        Win = false;
        if (audio && LoseClip) audio->PlayOneShot(LoseClip);
        // A loss costs the bonus but not the police earnings. With a bonus of 500 and a CopScore
        // of 200, a win totals 700 and a loss 200.
        myBonus = 0;
        ShowEarnings("FAILED");
    } else {
        // Gold is taken over only on a win in a gold race not played before; SaveScore pays out
        // this field.
        if (isGold && !AlreadyPlayed && scoreManager) {
            GoldAmount = scoreManager->GoldAmount;
            SetLabelText(GoldLabel, std::to_string(GoldAmount));
        }
        if (audio && WinClip) audio->PlayOneShot(WinClip);
        Win = true;
        myBonus = scoreManager ? scoreManager->myBonus : 0;
        ShowEarnings("SUCCESS");
    }
}

void FinishLineJS::ShowEarnings(const std::string& title) {
    CopScore = scoreManager ? scoreManager->CopScore : 0;
    DriftScore = scoreManager ? scoreManager->DriftScore : 0;
    // DriftScore stays out of the total because SaveScore adds it to the mod points, not to the
    // money.
    TotalEarnings = myBonus + CopScore;
    SetLabelText(BonusLabel, std::to_string(myBonus));
    SetLabelText(CopsLabel, std::to_string(CopScore));
    SetLabelText(DriftLabel, std::to_string(DriftScore));
    SetLabelText(ModsLabel, std::to_string(DriftScore));
    SetLabelText(TotalLabel, std::to_string(TotalEarnings));
    SetLabelText(FinishTitle, title);
}

// Each object and component is checked on its own, so a missing camera or tracker does not keep
// the finish menu from opening.
void FinishLineJS::StopPlayer() {
    if (PlayerCar) {
        if (auto* car = PlayerCar->GetComponent<CarController>()) car->canControl = false;
        if (auto* tracking = PlayerCar->GetComponent<CarResetAndWrongWay>()) tracking->SetEnabled(false);
    }
    if (MainCam) {
        if (auto* chase = MainCam->GetComponent<ChaseCamera>()) chase->SetEnabled(false);
        if (auto* audio = MainCam->GetComponent<AudioSource>()) audio->mute = true;
    }
    fx::SetActive(PauseButton, false);
    fx::SetActive(FinishMenu, true);
}

Sequence FinishLineJS::ShowFinishMenu() {
    // The title appears half a second after the crossing, the gold and the total after a full
    // second, with the ad requested just before them.
    co_await Wait(0.5f);
    fx::SetActive(TitleMain, true);
    co_await Wait(0.5f);
    if (Application::IsAndroid()) RequestInterstitial();
    fx::SetActive(GoldBase, true);
    fx::SetActive(Totalbase, true);
}

// Four full-screen ads of one kind, then one of the other, counted with the drag finish.
void FinishLineJS::RequestInterstitial() {
    // Stored counts 0 to 3 send this request and go up by one; a stored 4 sends the other request
    // and goes back to 0. The call that creates the key also sends this one, on top of the four
    // that follow.
    const char* request = "ShowBanner";
    if (!ProfileStore::HasKey(keys::kAdCount)) {
        ProfileStore::SetInt(keys::kAdCount, 0);
    } else {
        const int count = ProfileStore::GetInt(keys::kAdCount);
        if (count > 3) {
            request = "ShowKavorBanner";
            ProfileStore::SetInt(keys::kAdCount, 0);
        } else {
            ProfileStore::SetInt(keys::kAdCount, mathf::SaturatingAdd(count, 1));
        }
    }
    // The count has moved on even when there is no ad object to receive the request.
    if (FullScreenAd) FullScreenAd->SendMessage(request);
}

void FinishLineJS::SaveScore() {
    // One payout per race, however often the continue button is pressed.
    if (paid_ || !finished) return;
    paid_ = true;
    // Money and mod points are added after a loss too, when TotalEarnings holds only the police
    // earnings. PayWin and PayLoss add no money; they deal with progress and where the player goes
    // next.
    ProfileStore::SetInt(keys::kMoney, mathf::SaturatingAdd(ProfileStore::GetInt(keys::kMoney), TotalEarnings));
    ProfileStore::SetInt(keys::kModPoints, mathf::SaturatingAdd(ProfileStore::GetInt(keys::kModPoints), DriftScore));
    if (isGold && !AlreadyPlayed)
        ProfileStore::SetInt(keys::kGold, mathf::SaturatingAdd(ProfileStore::GetInt(keys::kGold), GoldAmount));
    if (Win)
        PayWin();
    else
        PayLoss();
}

void FinishLineJS::PayWin() {
    if (Is(game_type::kMission) || Is(game_type::kTimeTrial) || Is(game_type::kDelivery) ||
        Is(game_type::kMultiplayer)) {
        if (GameManager::isSeries) {
            // Series progress has its own counter, under a key built from Prestige, apart from the
            // story's kCurrentMission.
            const std::string counter = keys::PrestigeKey(keys::kCurrentSeriesMission, Prestige);
            const int reached = ProfileStore::GetInt(counter);
            // Only a mission at or beyond the counter moves it: with 3 reached, winning index 3
            // stores 4, while winning index 2 again changes nothing.
            if (GameManager::MissionIndex >= reached) {
                ProfileStore::SetInt(counter, mathf::SaturatingAdd(reached, 1));
                ProfileStore::SetString(GameManager::MissionName, keys::kWin);
            }
        }
        // This call acts as well as answers: it sets the return flags and sends the task message.
        // Only when it returns false is the win counted as story progress.
        if (!ReturnToSeriesOrLobby()) {
            const int reached = ProfileStore::GetInt(keys::kCurrentMission);
            // A replayed mission pays but does not move the story on.
            if (GameManager::MissionIndex >= reached) {
                ProfileStore::SetInt(keys::kCurrentMission, mathf::SaturatingAdd(reached, 1));
                ProfileStore::SetString(GameManager::MissionName, keys::kWin);
            }
            GameManager::FromStory = true;
        }
    }
    if (Is(game_type::kWelcome)) {
        ProfileStore::SetString(keys::kWelcome, "Done");
        ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    }
    // A test drive leaves none of the three return flags set.
    if (Is(game_type::kTestDrive)) {
        GameManager::FromSeries = false;
        GameManager::FromMultiplayer = false;
        GameManager::FromStory = false;
    }
    // A win stays in this scene on the reward screen, whereas PayLoss loads the next scene itself.
    fx::SetActive(RewardScreen, true);
    fx::SetActive(FinishMenu, false);
    // Called on the winning path only, so PayLoss stores no season points.
    StoreRaceSeasonPoints();
}

// A series race reopens the series and an online race the lobby, won or lost, and each counts for the
// timed reward's task.
bool FinishLineJS::ReturnToSeriesOrLobby() {
    // The series is checked first, so a multiplayer race that is part of a series goes back to the
    // series. Whichever branch runs leaves exactly one of the three flags true; a false result
    // leaves them untouched for the caller to set.
    if (GameManager::isSeries) {
        GameManager::FromSeries = true;
        GameManager::FromMultiplayer = false;
        GameManager::FromStory = false;
        RewardTimerMessage("CarSeriesTaskCompleted");
        return true;
    }
    if (Is(game_type::kMultiplayer)) {
        GameManager::FromSeries = false;
        GameManager::FromMultiplayer = true;
        GameManager::FromStory = false;
        RewardTimerMessage("MultiplayerTaskCompleted");
        return true;
    }
    return false;
}

void FinishLineJS::PayLoss() {
    if (Is(game_type::kWelcome)) {
        LoadLevelRecord::LevelName = ActiveSceneName();  // the welcome race is run again
    } else {
        // The welcome race skips this, so its return flags stay as they were and no task message
        // is sent.
        if (!ReturnToSeriesOrLobby()) {
            GameManager::FromSeries = false;
            GameManager::FromMultiplayer = false;
            GameManager::FromStory = true;
        }
        LoadLevelRecord::LevelName = "Garage";
    }
    // Both branches have put the next scene's name in LevelName by this point, so it is in place
    // before the loading scene opens.
    LoadScene("Loading");
}

SL_REGISTER(FinishLineJS)
void FinishLineJS::Reflect(ClassInfo<FinishLineJS>& c) {
    using T = FinishLineJS;
    // The finished flag is registered here but paid_ is not, so the payout guard cannot be reached
    // through the field list.
    c.Name("FinishLineJS")
        .Field("MainCam", &T::MainCam)
        .Field("PauseButton", &T::PauseButton)
        .Field("FinishMenu", &T::FinishMenu)
        .Field("FinishTitle", &T::FinishTitle)
        .Field("TitleMain", &T::TitleMain)
        .Field("BonusLabel", &T::BonusLabel)
        .Field("CopsLabel", &T::CopsLabel)
        .Field("DriftLabel", &T::DriftLabel)
        .Field("ModsLabel", &T::ModsLabel)
        .Field("TotalLabel", &T::TotalLabel)
        .Field("GoldLabel", &T::GoldLabel)
        .Field("Totalbase", &T::Totalbase)
        .Field("GoldBase", &T::GoldBase)
        .Field("scoreManager", &T::scoreManager)
        .Field("RewardScreen", &T::RewardScreen)
        .Field("MissionTimeLabel", &T::MissionTimeLabel)
        .Field("TimerObj", &T::TimerObj)
        .Field("TargetTimerBase", &T::TargetTimerBase)
        .Field("CarHealthBase", &T::CarHealthBase)
        .Field("rewardTimer", &T::rewardTimer)
        .Field("PlayerCar", &T::PlayerCar)
        .Field("EnemyCar", &T::EnemyCar)
        .Field("Win", &T::Win)
        .Field("lose", &T::lose)
        .Field("myBonus", &T::myBonus)
        .Field("CopScore", &T::CopScore)
        .Field("DriftScore", &T::DriftScore)
        .Field("TotalEarnings", &T::TotalEarnings)
        .Field("MissionTime", &T::MissionTime)
        .Field("CurrentMissionTime", &T::CurrentMissionTime)
        .Field("PlayerHealth", &T::PlayerHealth)
        .Field("TargetHealth", &T::TargetHealth)
        .Field("isGold", &T::isGold)
        .Field("GoldAmount", &T::GoldAmount)
        .Field("AlreadyPlayed", &T::AlreadyPlayed)
        .Field("FullScreenAd", &T::FullScreenAd)
        .Field("Prestige", &T::Prestige)
        .Field("finished", &T::finished)
        .Message("SaveScore", &T::SaveScore);
}

}  // namespace sl
