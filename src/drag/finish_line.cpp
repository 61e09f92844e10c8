/*
 * Decides the race from trigger entries and later pays it out. RaceResult carries the decision: it
 * leaves "NoResult" once, to "Lose" if the opponent enters first or to "Win" if the player does.
 * PlayerArrived stops the race, copies the scores into this object and starts the timed sounds and
 * menu. SaveScore then works from those copies and from win, so it must run after the arrival.
 */
#include "drag/finish_line.h"

#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "core/season_points.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/meter_script.h"
#include "fx/clip_control.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"

namespace sl {

int FinishLine::SeasonPoints(int tier, int base) { return SeasonPointsForTier(tier, base); }

void FinishLine::Start() {
    Player = FindWithTag("Player");
    CamPivot = FindWithTag("CamPivot");
    isGold = GameManager::isGold;
    AlreadyPlayed = GameManager::AlreadyPlayed;
    FullScreenAd = Find("Interstitial Ad");
    if (ProfileStore::HasKey(keys::kPrestige)) Prestige = ProfileStore::GetString(keys::kPrestige);
    // A season counts as running when it is activated and its completed entry holds anything but
    // yes. The result goes into GameManager, so it outlives this object.
    GameManager::isSeason = ProfileStore::GetString(keys::kSeasonActivated) == keys::kYes &&
                            ProfileStore::GetString(keys::kSeasonCompleted) != keys::kYes;
    // A timer already assigned in the scene skips both the lookup and the "ShowBottom" message.
    if (!rewardTimer) {
        rewardTimer = Find("RewardSystem");
        RewardTimerMessage("ShowBottom");
    }
}

// Messages go out by name, so the compiler does not catch a misspelled one. Without a timer they
// are dropped.
void FinishLine::RewardTimerMessage(const char* message) {
    if (rewardTimer) rewardTimer->SendMessage(message);
}

void FinishLine::OnTriggerEnter(const Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "EnemyCar") {
        if (camTrigger) return;
        // The collider sits on the car's body; the car is the ancestor carrying its controller (the
        // topmost object is the roll-in holder, which carries none).
        for (GameObject* o = other.gameObject(); o; o = o->Parent())
            if (auto* enemy = o->GetComponent<FF_DragAIController>()) {
                enemy->StopCar();
                break;
            }
        // An opponent arriving after the player finds "Win" here; it is still stopped above, but
        // the result stands.
        if (RaceResult == "NoResult") {
            win = false;
            RaceResult = "Lose";
        }
    } else if (tag == "PlayerCar") {
        PlayerArrived();
    }
}

void FinishLine::PlayerArrived() {
    RewardTimerMessage("HideBottom");
    fx::SetActive(FinishCam, true);
    fx::SetActive(NosEffect, false);
    Log::Diagnostic("Triggered");
    fx::SetAudioListenerEnabled(mainCam.Get(), false);
    // The steps above also run for a camera-only trigger. Everything below ends the race, so such
    // a trigger must not get past this point.
    if (camTrigger) return;

    if (Player)
        if (auto* car = Player->GetComponent<FF_DragCarController>()) car->StopCar();
    if (myMeter) {
        myMeter->isAccel = false;
        myMeter->isTriggered = false;
        myMeter->RaceEnded = true;
        myMeter->MeterSpeed = MeterSpeed;
    }
    if (EnemyMeter) {
        EnemyMeter->RaceEnded = true;
        EnemyMeter->MeterSpeed = MeterSpeed;
    }
    // A shift whose banner is still up is paid now, before the race screen and its banners go.
    if (myMeter) myMeter->PayPendingGrades();
    for (auto& ui : UIContents)
        if (ui && ui->ActiveSelf()) ui->SetActive(false);
    StartSequence(MuteEngine());
    auto* sound = GetComponent<AudioSource>();
    if (sound) sound->Play();
    if (mainCam)
        if (auto* cam = mainCam->GetComponent<Camera>()) cam->SetEnabled(false);

    bool decided = true;
    std::string title;
    if (RaceResult == "NoResult") {
        win = true;
        RaceResult = "Win";
        // Gold is taken over only for a first run of a gold race. SaveScore tests the same two
        // flags before paying it, so the conditions must stay in step.
        if (isGold && !AlreadyPlayed && scoreManager) {
            GoldAmount = scoreManager->GoldAmount;
            SetLabelText(GoldLabel, std::to_string(GoldAmount));
        }
        // The scores are read after PayPendingGrades has run; read earlier, they could not include
        // anything it adds.
        myBonus = scoreManager ? scoreManager->myBonus : 0;
        title = "SUCCESS";
    } else if (RaceResult == "Lose") {
        if (sound) sound->clip = LoseClip;
        myBonus = 0;
        win = false;
        title = "FAILED";
    } else {
        decided = false;  // the player's car entering a second time
    }
    if (decided) {
        SetLabelText(BonusLabel, std::to_string(myBonus));
        CopScore = scoreManager ? scoreManager->CopScore : 0;
        DriftScore = scoreManager ? scoreManager->DriftScore : 0;
        SetLabelText(CopsLabel, std::to_string(CopScore));
        SetLabelText(DriftLabel, std::to_string(DriftScore));
        // Drift points stay out of the money total because SaveScore pays them as mod points. A
        // bonus of 500, a cop score of 120 and a drift score of 80 give 620 money and 80 mod
        // points. After a loss the bonus is 0, so the same run pays 120 money.
        TotalEarnings = myBonus + CopScore;
        SetLabelText(ModsLabel, std::to_string(DriftScore));
        SetLabelText(TotalLabel, std::to_string(TotalEarnings));
        SetLabelText(FinishTitle, title);
        // This follows the label writes because ShowPractice overwrites them. A practice run also
        // leaves the race-finished entry unwritten.
        if (practice)
            ShowPractice();
        else
            ProfileStore::SetString(keys::kRaceFinished, keys::kYes);
    }
    StartSequence(ResultSound());
    fx::StopAnimation(CamPivot.Get());
    StartSequence("FinishMenu", ShowFinishMenu());
}

Sequence FinishLine::MuteEngine() {
    co_await Wait(1.0f);
    if (GameObject* engine = FindWithTag("EngineAudio"))
        if (auto* src = engine->GetComponent<AudioSource>()) src->mute = true;
}

Sequence FinishLine::ResultSound() {
    co_await Wait(1.5f);
    if (auto* sound = GetComponent<AudioSource>()) {
        sound->clip = win ? WinClip : LoseClip;
        sound->Play();
    }
}

// The menu and its title open at once; the totals follow after 0.8 seconds. The ad request is sent
// just before the totals, on Android only and not for practice.
Sequence FinishLine::ShowFinishMenu() {
    fx::SetActive(FinishMenu, true);
    if (mainCam)
        if (auto* src = mainCam->GetComponent<AudioSource>()) src->mute = true;
    fx::SetActive(TitleMain, true);
    co_await Wait(0.8f);
    if (Application::IsAndroid() && !practice) RequestInterstitial();
    fx::SetActive(Totalbase, true);
}

// Every fourth drag finish asks for the alternate interstitial. The counter is shared with the
// street finish.
void FinishLine::RequestInterstitial() {
    const char* request = "ShowBanner";
    // The first finish only creates the counter at 0. The next three raise it to 3, and the one
    // after that asks for the alternate and resets it. Starting with no counter, the alternate
    // comes on finishes 5, 9, 13 and so on.
    if (!ProfileStore::HasKey(keys::kAdCount)) {
        ProfileStore::SetInt(keys::kAdCount, 0);
    } else {
        int count = ProfileStore::GetInt(keys::kAdCount);
        if (count >= 3) {
            request = "ShowKavorBanner";
            ProfileStore::SetInt(keys::kAdCount, 0);
        } else {
            ProfileStore::SetInt(keys::kAdCount, mathf::SaturatingAdd(count, 1));
        }
    }
    if (FullScreenAd) FullScreenAd->SendMessage(request);
}

// Handles test drives and multiplayer, for wins and losses alike. Any other game type leaves the
// three return flags as they were.
void FinishLine::SetReturnFlagsForOtherTypes() {
    if (GameManager::GameType == game_type::kTestDrive) {
        GameManager::FromSeries = false;
        GameManager::FromMultiplayer = false;
        GameManager::FromStory = false;
    } else if (GameManager::GameType == game_type::kMultiplayer) {
        GameManager::FromSeries = false;
        GameManager::FromMultiplayer = true;
        GameManager::FromStory = false;
        RewardTimerMessage("MultiplayerTaskCompleted");
    }
}

// A practice run earns nothing: every figure of the menu reads 0 under its own title.
void FinishLine::ShowPractice() {
    // The fields are cleared along with the labels, so no figure from the run stays behind in this
    // object.
    myBonus = CopScore = DriftScore = TotalEarnings = GoldAmount = 0;
    for (const Ref<Label>& l : {BonusLabel, CopsLabel, DriftLabel, TotalLabel, ModsLabel, GoldLabel})
        SetLabelText(l, "0");
    SetLabelText(FinishTitle, "PRACTICE");
}

void FinishLine::SaveScore() {
    // One payout per race, however often the continue button is pressed.
    if (paid_) return;
    // Set before any payment, so a second call returns without adding to a balance again.
    paid_ = true;
    // Practice leaves before the balances, the progress and the return flags are touched.
    if (practice) {
        LoadLevelRecord::LevelName = "Garage";
        LoadScene("Loading");
        return;
    }
    AddToBalance(keys::kMoney, TotalEarnings);
    AddToBalance(keys::kModPoints, DriftScore);
    // The balances are paid before the win check, so a lost race still pays its cop and drift
    // scores. GoldAmount is not taken from the score manager on a loss, so it adds its default of
    // 0.
    if (isGold && !AlreadyPlayed) AddToBalance(keys::kGold, GoldAmount);

    // A loss sets the return flags, loads the garage and returns, so it never reaches the progress
    // counters, the reward screen or the season points.
    if (!win) {
        if (GameManager::isSeries) {
            GameManager::FromSeries = true;
            GameManager::FromStory = false;
            RewardTimerMessage("CarSeriesTaskCompleted");
        } else if (GameManager::GameType == game_type::kMission) {
            GameManager::FromSeries = false;
            GameManager::FromStory = true;
        } else {
            SetReturnFlagsForOtherTypes();
        }
        LoadLevelRecord::LevelName = "Garage";
        LoadScene("Loading");
        return;
    }

    // Series is tested first, so a race with isSeries set counts as a series race whatever its
    // game type.
    if (GameManager::isSeries) {
        // The key is built from Prestige, so each prestige value has its own series progress. The
        // story counter further down has no such part.
        std::string counter = keys::PrestigeKey(keys::kCurrentSeriesMission, Prestige);
        int reached = ProfileStore::GetInt(counter);
        // Only a mission at or beyond the reached mark moves it, and by one step. With 3 reached,
        // index 3 stores 4, while a replay of index 1 changes nothing. The saturating add keeps
        // the counter from overflowing.
        if (GameManager::MissionIndex >= reached) {
            ProfileStore::SetInt(counter, mathf::SaturatingAdd(reached, 1));
            ProfileStore::SetString(GameManager::MissionName, keys::kWin);
        }
        GameManager::FromSeries = true;
        GameManager::FromStory = false;
        RewardTimerMessage("CarSeriesTaskCompleted");
    } else if (GameManager::GameType == game_type::kMission) {
        int reached = ProfileStore::GetInt(keys::kCurrentMission);
        // A replayed mission pays but does not move the story on.
        if (GameManager::MissionIndex >= reached) {
            ProfileStore::SetInt(keys::kCurrentMission, mathf::SaturatingAdd(reached, 1));
            ProfileStore::SetString(GameManager::MissionName, keys::kWin);
        }
        GameManager::FromSeries = false;
        GameManager::FromStory = true;
    } else {
        SetReturnFlagsForOtherTypes();
    }
    // A win loads no scene here; the reward screen takes the place of the finish menu.
    fx::SetActive(RewardScreen, true);
    fx::SetActive(FinishMenu, false);
    StoreSeasonPoints();
}

void FinishLine::StoreSeasonPoints() { StoreRaceSeasonPoints(); }

SL_REGISTER(FinishLine)
void FinishLine::Reflect(ClassInfo<FinishLine>& c) {
    using T = FinishLine;
    // paid_ is not registered, so it cannot be set by name through this list and starts as false.
    c.Name("FinishLine")
        .Field("FinishCam", &T::FinishCam)
        .Field("Player", &T::Player)
        .Field("myMeter", &T::myMeter)
        .Field("EnemyMeter", &T::EnemyMeter)
        .Field("MeterSpeed", &T::MeterSpeed)
        .Field("RaceResult", &T::RaceResult)
        .Field("win", &T::win)
        .Field("WinClip", &T::WinClip)
        .Field("LoseClip", &T::LoseClip)
        .Field("camTrigger", &T::camTrigger)
        .Field("CamPivot", &T::CamPivot)
        .Field("UIContents", &T::UIContents)
        .Field("myBonus", &T::myBonus)
        .Field("CopScore", &T::CopScore)
        .Field("DriftScore", &T::DriftScore)
        .Field("TotalEarnings", &T::TotalEarnings)
        .Field("BonusLabel", &T::BonusLabel)
        .Field("CopsLabel", &T::CopsLabel)
        .Field("DriftLabel", &T::DriftLabel)
        .Field("TotalLabel", &T::TotalLabel)
        .Field("ModsLabel", &T::ModsLabel)
        .Field("FinishTitle", &T::FinishTitle)
        .Field("GoldLabel", &T::GoldLabel)
        .Field("scoreManager", &T::scoreManager)
        .Field("FinishMenu", &T::FinishMenu)
        .Field("RewardScreen", &T::RewardScreen)
        .Field("TitleMain", &T::TitleMain)
        .Field("Totalbase", &T::Totalbase)
        .Field("isGold", &T::isGold)
        .Field("AlreadyPlayed", &T::AlreadyPlayed)
        .Field("GoldAmount", &T::GoldAmount)
        .Field("FullScreenAd", &T::FullScreenAd)
        .Field("NosEffect", &T::NosEffect)
        .Field("mainCam", &T::mainCam)
        .Field("Prestige", &T::Prestige)
        .Field("rewardTimer", &T::rewardTimer)
        .Field("practice", &T::practice)
        .Message("SaveScore", &T::SaveScore);
}

}  // namespace sl
