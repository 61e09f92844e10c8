#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class CreditManager;
class Label;
class PopupOkay;
class ProgressBar;
class SeasonTier;
struct SeasonContent;

// The season screen. The pass is bought once with gold; while it runs, every won race leaves its
// season points in "CurrentPoints", and the next time this screen is shown it counts them into the
// progress bar. Each full bar is a rank up and a tier passed (which pays that tier once); rank 30
// completes the season.
class SeasonManager : public Component {
    SL_COMPONENT(SeasonManager)
public:
    static constexpr int kLastRank = 30;

    int Season = 1;
    int SeasonCost = 0;
    int PointsToNextRank = 0;
    float myDelay = 0;
    std::vector<Ref<GameObject>> Tiers;
    Ref<GameObject> BuyButton, BuyText, PlayText, PlayNewText, ActivatedPanel, SeasonCompleted;
    Ref<GameObject> NoMoneyPopUp;
    Ref<PopupOkay> PopUpOkay;
    Ref<Label> TierLabel, NextRankLabel;
    Ref<Label> RankLabel, PointsLabel;  // "RANK 3 / 30" and the points in the current bar
    Ref<ProgressBar> mySlider, mySliderLast_XP;
    Ref<GameObject> creditManager;

    int Gold = 0;
    bool SeasonPurchased = false;
    bool isCompleted = false;
    int CurrentRank = 0;
    int CurrentTier = 0;
    int CurrentPoints = 0;
    int TotalPoints = 0;
    int myLastPoints = 0;
    int myLocalVal = 0;
    float SliderVal = 0;
    float TotalRankVal = 0;

    // Takes the season number, price, first threshold and delay of a season table.
    void UseContent(const SeasonContent& season);

    void Start() override;
    // Bound to the buy button.
    void PurchaseSeason();
    // One rank up.
    void NextTier();
    // Counts the points of the last won races into the bar, after the delay.
    Sequence UpdateValue();
    // Redraws every tier (and pays those now passed).
    void ReCheckTiers();

private:
    void ShowProgress();
    void ShowTier(int tier);
    void ShowCompleted();
};

// Holds the current rank's threshold for the season screen's labels.
class GetNextRank : public Component {
    SL_COMPONENT(GetNextRank)
public:
    int PointsToNextRank = 0;
    void Start() override;
};

}  // namespace sl
