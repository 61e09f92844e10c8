#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class Label;
class SendLevelName;
class Sprite;

// One mission button of the story menu. It shows itself as won, current (bigger, with two rings
// turning opposite ways) or locked by comparing its place in the story with "CurrentMission", and a
// press opens the details panel and fills the race setup record for the race.
class MyMission : public Component {
    SL_COMPONENT(MyMission)
public:
    static constexpr float kCurrentScale = 1.22f;
    static constexpr const char* kRingClip = "LoaderRotate";

    int myMissionIndex = 0;
    std::string MissionName;
    int MissionReward = 0;
    int EnemyCarIndex = 0;
    std::vector<Ref<Sprite>> MySprites;  // 1 and 2 are the rings of the current mission
    Color AvailableColor = Color::White();
    Color PlayedColor = Color::White();
    std::string GameType = "Race";
    Ref<GameObject> ButtonEffect;
    std::string MissionTitle;
    std::string MissinDetails;
    std::string RaceType;
    Ref<Label> TitleLabel;
    Ref<Label> DetailLabel;
    Ref<Label> RaceTypeLabel;
    Ref<Label> PRLabel;
    Ref<GameObject> MissionMenu;
    std::string RaceTitle;
    std::string RaceDetail;
    bool CarDelivery = false;
    int DeliveryIndex = 0;
    int DeliveryHealth = 0;
    bool RewardBluePrint = false;
    std::string BPCarName;
    std::string BPDisplayName;
    int MissionTime = 0;
    std::string MissionTimeLabel;
    Ref<SendLevelName> continueButton;
    std::string LevelName;
    int EnemyPR = 0;
    bool isGold = false;
    int GoldAmount = 0;

    // Run time.
    bool isWon = false;
    bool AlreadyPlayed = false;
    int CurrentMission = 0;

    void OnEnable() override;
    // Bound to the button.
    void OnClick();

private:
    Sequence Press();
    void Tint(Color color);
    void ShowCurrent();
    void ShowDetails();
    void FillRecord();
};

}  // namespace sl
