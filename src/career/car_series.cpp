/*
 * Runs the car series: cards that lead to a run of missions, mission buttons that set up a race,
 * and the button that raises the prestige. The profile store is the state they share. Cards and
 * mission buttons read the prestige and the series progress when they are enabled, so a change
 * shows at their next enable. A mission press checks that the car is built or leased, writes a
 * race record with the prestige worked in, and passes the level name to the continue button.
 * Raising the prestige rewrites two profile keys, and the cards then find the progress of the new
 * level.
 */
#include "career/car_series.h"

#include "career/mission_record.h"
#include "career/send_level_name.h"
#include "career/series_content.h"
#include "core/car_activator.h"
#include "core/panel_anim.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "menus/back_button.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {
namespace {

// "CurrentSeriesMission" at a prestige level; written 0 when absent.
int ReadSeriesProgress(const std::string& prestige) {
    // Progress is kept under a key of its own for each prestige, so a level not yet played starts
    // at mission 0 and the progress of earlier levels stays stored.
    const std::string key = keys::PrestigeKey(keys::kCurrentSeriesMission, prestige);
    if (!ProfileStore::HasKey(key)) ProfileStore::SetInt(key, 0);
    return ProfileStore::GetInt(key);
}

void SetButton(GameObject* obj, bool on) {
    fx::SetTouchEnabled(obj, on);
    fx::SetButtonEnabled(obj, on);
}

}  // namespace

// ---- MyCarSeries ----

void MyCarSeries::OnEnable() {
    // The card starts out looking locked; the branches below change the sprites only when progress
    // has reached it.
    fx::SetActive(CompletedSprite, false);
    fx::SetActive(LockedSprite, true);
    if (ProfileStore::HasKey(keys::kPrestige)) {
        Prestige = ProfileStore::GetString(keys::kPrestige);
        PrestigeCount = ProfileStore::GetInt(keys::kPrestigeCount);
        SetLabelText(PrestigeLabel, "P" + std::to_string(PrestigeCount));
        SetLabelText(InternalLabel, "P" + std::to_string(PrestigeCount));
        OpenPanel(PrestigeShow.Get());
        OpenPanel(InternalPrestige.Get());
    }
    CurrentMission = ReadSeriesProgress(Prestige);
    // MyIndex acts as the card's last mission and myStartIndex as its first. With 5 and 9 for
    // start and last, progress 4 leaves the card locked, 5 to 9 opens it and 10 completes it. The
    // completed test has to come first, because progress 10 also passes the test for an open card.
    if (MyIndex < CurrentMission) {
        SetButton(gameObject(), false);
        fx::SetActive(CompletedSprite, true);
        fx::SetActive(LockedSprite, false);
        if (isLast) OpenPanel(PrestigeButton.Get());
    } else if (CurrentMission >= myStartIndex) {
        SetButton(gameObject(), true);
        fx::SetActive(CompletedSprite, false);
        fx::SetActive(LockedSprite, false);
    } else {
        SetButton(gameObject(), false);
    }
}

void MyCarSeries::OnClick() { StartSequence("Press", Press()); }

// The sub panel opens only after the press effect has run its time. The back button's state
// changes together with the panel, so that it matches what is on screen.
Sequence MyCarSeries::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    OpenPanel(SeriesData.Get());
    if (backButton) backButton->state = myState::atCarSeriesSub;
    fx::SetActive(myMain, false);
}

// ---- GetCarSeries ----

void GetCarSeries::UseMission(const SeriesMission& m, int playerIndex, const std::string& carName) {
    // OnEnable builds its profile keys and its state from these fields, so they must be filled
    // before the button is enabled. EnemyPR and DeliveryHealth keep the table's values; the
    // prestige is added on each read and never stored back, so it cannot pile up.
    myMissionIndex = m.index;
    MissionName = m.MissionName;
    MissionReward = m.MissionReward;
    EnemyCarIndex = m.EnemyCarIndex;
    CarDelivery = m.CarDelivery;
    DeliveryIndex = m.DeliveryIndex;
    DeliveryHealth = m.DeliveryHealth;
    RewardBluePrint = m.RewardBluePrint;
    BPCarName = m.BPCarName;
    BPDisplayName = m.BPDisplayName;
    MissionTime = m.MissionTime;
    MissionTimeLabel = m.MissionTimeLabel;
    EnemyPR = m.EnemyPR;
    isGold = m.isGold;
    GoldAmount = m.GoldAmount;
    GameType = m.GameType;
    RaceTitle = m.RaceTitle;
    RaceDetail = m.RaceDetail;
    LevelName = m.LevelName;
    PlayerIndex = playerIndex;
    CarName = carName;
    MissionDetails = m.RaceDetail;
}

// One rating point per prestige: a table value of 400 becomes 403 at prestige 3.
int GetCarSeries::AdjustedPR() const { return EnemyPR + PrestigeCount; }

int GetCarSeries::AdjustedHealth() const {
    // Two points per prestige while the sum is at most 98, otherwise the table's value unchanged.
    // A delivery of 90 asks for 98 at prestige 4, and for 90 at prestige 5, where the sum would be
    // 100.
    const int stricter = DeliveryHealth + 2 * PrestigeCount;
    return stricter <= 98 ? stricter : DeliveryHealth;
}

// Turns the button off as well, so a won mission cannot be raced again at this prestige.
void GetCarSeries::SetWon() {
    isWon = true;
    AlreadyPlayed = true;
    fx::SetActive(CompletedSprite, true);
    fx::SetActive(LockedSprite, false);
    SetButton(gameObject(), false);
}

void GetCarSeries::OnEnable() {
    fx::SetActive(DetailsBase, false);
    // The lease panel, with the count of races left, is shown only while the car is not built.
    if (ProfileStore::GetString(keys::CarKey(CarName, keys::kBuild)) != keys::kBuilt) {
        OpenPanel(LeaseDetail.Get());
        SetLabelText(LeaseToken, std::to_string(ProfileStore::GetInt(keys::CarKey(CarName, keys::kLease))));
    } else {
        fx::SetActive(LeaseDetail, false);
    }
    // Reset first, so a profile without a prestige gives an empty string and level 0. This has to
    // come before the delivery text and the mission keys below, which depend on both values.
    Prestige.clear();
    PrestigeCount = 0;
    if (ProfileStore::HasKey(keys::kPrestige)) {
        Prestige = ProfileStore::GetString(keys::kPrestige);
        PrestigeCount = ProfileStore::GetInt(keys::kPrestigeCount);
    }
    if (CarDelivery) MissionDetails = "Deliver the car with " + std::to_string(AdjustedHealth()) + "% Health";
    isWon = AlreadyPlayed = false;
    if (ProfileStore::GetString(keys::MissionKey(MissionName, Prestige)) == keys::kWin) SetWon();
    // The comparison with progress runs last and settles the sprites and touch, even when the win
    // record above has already called SetWon.
    CurrentMission = ReadSeriesProgress(Prestige);
    if (myMissionIndex < CurrentMission) {
        SetWon();
    } else if (myMissionIndex == CurrentMission) {
        SetButton(gameObject(), true);
        fx::SetActive(CompletedSprite, false);
        fx::SetActive(LockedSprite, false);
    } else {
        fx::SetTouchEnabled(gameObject(), false);
        fx::SetActive(CompletedSprite, false);
        fx::SetActive(LockedSprite, true);
    }
}

void GetCarSeries::OnClick() { StartSequence("Press", Press()); }

Sequence GetCarSeries::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // Read again at the press, since the car may have been built or leased after the button was
    // enabled. A built car needs no lease; an unbuilt one with none left gets the lease offer, and
    // no race record is written.
    const bool built = ProfileStore::GetString(keys::CarKey(CarName, keys::kBuild)) == keys::kBuilt;
    if (!built && ProfileStore::GetInt(keys::CarKey(CarName, keys::kLease)) <= 0) {
        OpenPanel(LeasePopup.Get());
        if (LeasePopup) LeasePopup->SendMessage("GetName", Value(CarName));
        OpenPanel(CarsMain.Get());
        fx::SetActive(myMain, false);
        co_return;
    }
    // The record starts from the button's own fields, and the lines below replace those that
    // depend on the prestige or the series. The mission name becomes the same key that OnEnable
    // checks for a win, so a win counts for this prestige alone.
    MissionRaceRecord r = MissionRecordOf(*this);
    r.MissionName = keys::MissionKey(MissionName, Prestige);
    r.EnemyPR = AdjustedPR();
    r.DeliveryHealth = AdjustedHealth();
    r.isSeries = isSeries;
    r.PlayerIndex = PlayerIndex;  // the series car, not the one chosen for the story
    WriteMissionRecord(r);
    SetLabelText(GoldLabel, std::to_string(GoldAmount));
    SetLabelText(GameCashLabel, std::to_string(MissionReward));
    SetLabelText(DetailLabel, MissionDetails);
    // Shows the adjusted rating from the record, so the panel agrees with the race that will be
    // run.
    SetLabelText(PRLabel, std::to_string(r.EnemyPR));
    OpenPanel(DetailsBase.Get());
    // The press does not start the race or use up a lease; it only tells the continue button which
    // level to load.
    if (continueButton) continueButton->LevelName = LevelName;
}

// ---- PrestigeSeries ----

void PrestigeSeries::OnEnable() {
    if (ProfileStore::HasKey(keys::kPrestige)) Prestige = ProfileStore::GetString(keys::kPrestige);
    if (ProfileStore::HasKey(keys::kPrestigeCount)) PrestigeCount = ProfileStore::GetInt(keys::kPrestigeCount);
}

void PrestigeSeries::OnClick() {
    // Counts up from the value OnEnable loaded, so the stored count must have been read before the
    // press.
    ++PrestigeCount;
    Prestige = keys::PrestigeString(PrestigeCount);
    // Both keys are written together, because the cards and mission buttons test only for the
    // string and then read the count as well.
    ProfileStore::SetString(keys::kPrestige, Prestige);
    ProfileStore::SetInt(keys::kPrestigeCount, PrestigeCount);
    OpenPanel(PrestigePopup.Get());
    ClosePanel(CarSeriesMain.Get());
    gameObject()->SetActive(false);
}

// ---- reflection ----

SL_REGISTER(MyCarSeries)
void MyCarSeries::Reflect(ClassInfo<MyCarSeries>& c) {
    using T = MyCarSeries;
    c.Name("MyCarSeries")
        .Field("myStartIndex", &T::myStartIndex)
        .Field("MyIndex", &T::MyIndex)
        .Field("CompletedSprite", &T::CompletedSprite)
        .Field("LockedSprite", &T::LockedSprite)
        .Field("SeriesData", &T::SeriesData)
        .Field("myMain", &T::myMain)
        .Field("backButton", &T::backButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Field("isLast", &T::isLast)
        .Field("PrestigeButton", &T::PrestigeButton)
        .Field("PrestigeShow", &T::PrestigeShow)
        .Field("InternalPrestige", &T::InternalPrestige)
        .Field("PrestigeLabel", &T::PrestigeLabel)
        .Field("InternalLabel", &T::InternalLabel)
        .Field("Prestige", &T::Prestige)
        .Field("PrestigeCount", &T::PrestigeCount)
        .Field("CurrentMission", &T::CurrentMission)
        .Message("OnClick", &T::OnClick);
}

SL_REGISTER(GetCarSeries)
void GetCarSeries::Reflect(ClassInfo<GetCarSeries>& c) {
    using T = GetCarSeries;
    c.Name("GetCarSeries")
        .Field("PlayerIndex", &T::PlayerIndex)
        .Field("CarName", &T::CarName)
        .Field("isSeries", &T::isSeries)
        .Field("MissionDetails", &T::MissionDetails)
        .Field("DetailsBase", &T::DetailsBase)
        .Field("PRLabel", &T::PRLabel)
        .Field("GameCashLabel", &T::GameCashLabel)
        .Field("GoldLabel", &T::GoldLabel)
        .Field("DetailLabel", &T::DetailLabel)
        .Field("LeaseToken", &T::LeaseToken)
        .Field("LockedSprite", &T::LockedSprite)
        .Field("CompletedSprite", &T::CompletedSprite)
        .Field("LeaseDetail", &T::LeaseDetail)
        .Field("LeasePopup", &T::LeasePopup)
        .Field("CarsMain", &T::CarsMain)
        .Field("myMain", &T::myMain)
        .Field("Prestige", &T::Prestige)
        .Field("PrestigeCount", &T::PrestigeCount)
        .Message("OnClick", &T::OnClick);
    ReflectMissionFields(c);
}

SL_REGISTER(PrestigeSeries)
void PrestigeSeries::Reflect(ClassInfo<PrestigeSeries>& c) {
    using T = PrestigeSeries;
    c.Name("PrestigeSeries")
        .Field("PrestigePopup", &T::PrestigePopup)
        .Field("CarSeriesMain", &T::CarSeriesMain)
        .Field("Prestige", &T::Prestige)
        .Field("PrestigeCount", &T::PrestigeCount)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
