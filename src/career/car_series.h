#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <memory>
#include <string>

namespace sl {

class Ad;
class BackButton;
class Label;
class SendLevelName;
struct SeriesMission;

// One series card: the run of series missions raced in one car. Locked until the series reaches it,
// open while one of its missions is the next to win, completed after; the last card's completion
// offers the prestige.
class MyCarSeries : public Component {
    SL_COMPONENT(MyCarSeries)
public:
    int myStartIndex = 0;
    int MyIndex = 0;
    Ref<GameObject> CompletedSprite, LockedSprite, SeriesData, myMain;
    Ref<BackButton> backButton;
    Ref<GameObject> ButtonEffect;
    bool isLast = false;
    Ref<GameObject> PrestigeButton, PrestigeShow, InternalPrestige;
    Ref<Label> PrestigeLabel, InternalLabel;

    std::string Prestige;
    int PrestigeCount = 0;
    int CurrentMission = 0;

    void OnEnable() override;
    void OnClick();

private:
    Sequence Press();
};

// One series mission button: its state (won, next, locked) at the current prestige level, the
// opponent made stronger and the delivery stricter by the prestige, and its press filling the race
// setup (or offering a lease when the series car is not built and has no lease races left).
class GetCarSeries : public Component {
    SL_COMPONENT(GetCarSeries)
public:
    int myMissionIndex = 0;
    std::string MissionName;
    int MissionReward = 0;
    int EnemyCarIndex = 0;
    bool CarDelivery = false;
    int DeliveryIndex = 0;
    int DeliveryHealth = 0;
    bool RewardBluePrint = false;
    std::string BPCarName, BPDisplayName;
    int MissionTime = 0;
    std::string MissionTimeLabel;
    int EnemyPR = 0;
    bool isGold = false;
    int GoldAmount = 0;
    std::string GameType = "Race";
    std::string RaceTitle, RaceDetail, LevelName;
    Ref<SendLevelName> continueButton;
    Ref<GameObject> ButtonEffect;
    int PlayerIndex = 0;
    std::string CarName;
    bool isSeries = true;
    std::string MissionDetails;
    Ref<GameObject> DetailsBase;
    Ref<Label> PRLabel, GameCashLabel, GoldLabel, DetailLabel, LeaseToken;
    Ref<GameObject> LockedSprite, CompletedSprite, LeaseDetail, LeasePopup, CarsMain, myMain;

    std::string Prestige;
    int PrestigeCount = 0;
    int CurrentMission = 0;
    bool isWon = false;
    bool AlreadyPlayed = false;

    // Takes one mission of the series table, raced in the card's car.
    void UseMission(const SeriesMission& m, int playerIndex, const std::string& carName);
    // The opponent's rating and the delivery's health at the current prestige level.
    int AdjustedPR() const;
    int AdjustedHealth() const;

    void OnEnable() override;
    void OnClick();

private:
    Sequence Press();
    void SetWon();
};

// The prestige button: after the last series card, the whole series opens again one level harder.
class PrestigeSeries : public Component {
    SL_COMPONENT(PrestigeSeries)
public:
    Ref<GameObject> PrestigePopup, CarSeriesMain;
    std::string Prestige;
    int PrestigeCount = 0;

    void OnEnable() override;
    void OnClick();
};

// The lease offer: a rewarded ad grants two series races in a car the player has not built.
class LeaseReward : public Component {
    SL_COMPONENT(LeaseReward)
public:
    static constexpr int kLeaseRaces = 2;

    std::string RewardedID;
    Ref<GameObject> NoAds, RewardReceived, RewardMain;
    std::string CarName;
    bool isRewarded = false;
    bool adClosed = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void GetName(const std::string& carName);
    // Bound to the offer's button.
    void Watch();

private:
    void LoadAd();
    std::shared_ptr<Ad> ad_;
    bool loading_ = false;
};

}  // namespace sl
