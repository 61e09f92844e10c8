#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class Label;
class MeterScript;
class EnemyMeterScript;
class ScoreManager;

// The finish line of a drag strip. The first car in decides the race. When the player's car arrives
// both cars and meters stop, the finish menu shows the earnings, and its continue button pays them,
// records the progress, sets where the garage reopens and opens the reward screen (win) or goes back
// to the garage (loss). With camTrigger set it only switches to the finish camera.
class FinishLine : public Component {
    SL_COMPONENT(FinishLine)
public:
    Ref<GameObject> FinishCam;
    Ref<GameObject> Player;
    Ref<MeterScript> myMeter;
    Ref<EnemyMeterScript> EnemyMeter;
    float MeterSpeed = 60;
    std::string RaceResult = "NoResult";
    bool win = false;
    AudioClipPtr WinClip;
    AudioClipPtr LoseClip;
    bool camTrigger = false;
    Ref<GameObject> CamPivot;
    std::vector<Ref<GameObject>> UIContents;
    int myBonus = 0;
    int CopScore = 0;
    int DriftScore = 0;
    int TotalEarnings = 0;
    Ref<Label> BonusLabel;
    Ref<Label> CopsLabel;
    Ref<Label> DriftLabel;
    Ref<Label> TotalLabel;
    Ref<Label> ModsLabel;
    Ref<Label> FinishTitle;
    Ref<Label> GoldLabel;
    Ref<ScoreManager> scoreManager;
    Ref<GameObject> FinishMenu;
    Ref<GameObject> RewardScreen;
    Ref<GameObject> TitleMain;
    Ref<GameObject> Totalbase;
    bool isGold = false;
    bool AlreadyPlayed = false;
    int GoldAmount = 0;
    Ref<GameObject> FullScreenAd;
    Ref<GameObject> NosEffect;
    Ref<GameObject> mainCam;
    std::string Prestige;
    Ref<GameObject> rewardTimer;  // the object carrying the timed reward
    bool practice = false;        // the practice lane: nothing is paid or stored, CONTINUE goes home

    // Season points for a won race: the drawn base (400..799) scaled by the season's tier.
    static int SeasonPoints(int tier, int base);

    void Start() override;
    void OnTriggerEnter(const Collider& other) override;
    void SaveScore();

private:
    void PlayerArrived();
    void ShowPractice();
    Sequence MuteEngine();
    Sequence ResultSound();
    Sequence ShowFinishMenu();
    void RequestInterstitial();
    void SetReturnFlagsForOtherTypes();
    void StoreSeasonPoints();
    void RewardTimerMessage(const char* message);
    bool paid_ = false;
};

}  // namespace sl
