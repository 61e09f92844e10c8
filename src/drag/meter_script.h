#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class Sprite;
class Label;
class FF_DragCarController;

// The player's tachometer: a needle and a bar that follow the gas, colour bands that say when to shift,
// a rev limiter, and the grading of the launch and of every upshift as early, perfect or late.
class MeterScript : public Component {
    SL_COMPONENT(MeterScript)
public:
    enum class Band { None = -1, Early = 0, Perfect = 1, Late = 2 };

    bool isAccel = false;
    Ref<Sprite> GasFill;  // fill amount is the meter value v; its colour carries the band
    Ref<Transform> Needle;
    float RPMNeedleRotation = 0;  // degrees
    float MeterSpeed = 0.7f;
    float MeterStartSpeed = 130;
    float MeterDownSpeed = 70;
    float MeterUpSpeed = 70;
    float ShiftUp = 0;
    bool launched = false;
    int currentGear = 0;
    float shiftDelay = 0.4f;
    bool isTriggered = false;
    Ref<Label> GearLabel;
    bool changingGear = false;
    bool padelShift = false;
    Ref<FF_DragCarController> Player;
    std::vector<Color> FillColors;         // early, perfect, late
    std::vector<Ref<GameObject>> ShiftUI;  // pop-ups: early, perfect, late
    float NosMultiplier = 0.5f;
    bool RaceEnded = false;
    bool gearsEnd = false;
    Ref<GameObject> GearButton;
    Ref<GameObject> Launch_Zone;
    Ref<GameObject> End_Zone;
    float fill_diff = 0.003475f;  // meter value per degree of needle
    Ref<Sprite> Top_Glow;
    Ref<GameObject> HandbrakeGlow;
    Ref<GameObject> ScoreManager_;

    // Which band a meter value lies in, before or after the launch.
    static Band BandAt(float v, bool launched);
    // The band whose colour the bar carries, or None when no colour matches.
    Band MatchedBand() const;

    void Start() override;
    void Update() override;

    void StarterLaunched();
    void ShiftNow(int gear);
    void NOS_Effect();

private:
    Sequence RevLimiter();
    Sequence GearChange();
    Sequence LaunchGrading();
    Sequence ShiftGrading();
    float Value() const;
    void SetAngle(float angle);
    void ColourByBand(float v);
    void ShowGlow(bool on);
    void ShowHandbrakeGlow(bool on);
    void HideShiftUI();
    void ShowShiftUI(int index, bool on);
    void AddCops(int score);
};

}  // namespace sl
