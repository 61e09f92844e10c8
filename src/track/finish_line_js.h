#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

class Label;
class ScoreManager;
class RaceTimer;

// The finish line of a street race. The opponent crossing first loses the race for the player; when
// the player's car crosses, the race type decides (first past the line, under the target time, the car
// delivered in the health promised, a test drive always), the clock stops, the car brakes to a halt
// and the finish menu shows the earnings. Its continue button pays them, moves the career on, tells
// the garage where to reopen and opens the reward card (a win) or goes back (a loss).
class FinishLineJS : public Component {
    SL_COMPONENT(FinishLineJS)
public:
    Ref<GameObject> MainCam;
    Ref<GameObject> FinishMenu;
    Ref<Label> FinishTitle;
    Ref<GameObject> TitleMain;
    Ref<Label> BonusLabel, CopsLabel, DriftLabel, ModsLabel, TotalLabel, GoldLabel;
    Ref<GameObject> Totalbase, GoldBase;
    Ref<ScoreManager> scoreManager;
    Ref<GameObject> RewardScreen;
    Ref<Label> MissionTimeLabel;
    Ref<RaceTimer> TimerObj;
    Ref<GameObject> TargetTimerBase;
    Ref<GameObject> CarHealthBase;
    AudioClipPtr WinClip, LoseClip;
    Ref<GameObject> rewardTimer;  // the object with the timed reward ("RewardSystem" when not set)
    // The race's pause button, put away when the player crosses: pausing on the finish menu and
    // restarting from there would leave the race unpaid.
    Ref<GameObject> PauseButton;

    Ref<GameObject> PlayerCar, EnemyCar;
    bool Win = false;
    bool lose = false;
    int myBonus = 0, CopScore = 0, DriftScore = 0, TotalEarnings = 0;
    int MissionTime = 0;
    int CurrentMissionTime = 0;
    int PlayerHealth = 0, TargetHealth = 0;
    bool isGold = false;
    int GoldAmount = 0;
    bool AlreadyPlayed = false;
    Ref<GameObject> FullScreenAd;
    std::string Prestige;
    bool finished = false;  // the player's car has crossed

    void Start() override;
    void OnTriggerEnter(const Collider& other) override;
    void SaveScore();

private:
    Sequence FindCars();
    void PlayerCrossed();
    void Decide();
    void ShowEarnings(const std::string& title);
    void StopPlayer();
    Sequence ShowFinishMenu();
    void RequestInterstitial();
    void PayWin();
    void PayLoss();
    bool ReturnToSeriesOrLobby();
    void RewardTimerMessage(const char* message);
    bool paid_ = false;
};

}  // namespace sl
