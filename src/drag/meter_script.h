#pragma once

#include "drag/shift_bands.h"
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
class TimeSlipRecorder;
class AudioSource;

// The player's tachometer: a needle and a bar that follow the gas, colour bands that say when to shift,
// a rev limiter, and the grading of the launch and of every upshift as early, perfect or late.
class MeterScript : public Component {
    SL_COMPONENT(MeterScript)
public:
    using Band = shiftbands::Grade;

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
    std::vector<Color> FillColors;          // early, perfect, late
    std::vector<Ref<GameObject>> ShiftUI;   // pop-ups: early, perfect, late
    std::vector<Ref<GameObject>> LaunchUI;  // the launch's own pop-ups, in the same order; ShiftUI when empty
    float NosMultiplier = 0.5f;
    bool RaceEnded = false;
    bool gearsEnd = false;
    Ref<GameObject> GearButton;
    Ref<GameObject> Launch_Zone;
    Ref<GameObject> End_Zone;
    float fill_diff = shiftbands::kFillPerDegree;  // meter value per degree of needle
    Ref<Sprite> Top_Glow;
    Ref<GameObject> HandbrakeGlow;
    Ref<GameObject> ScoreManager_;
    Ref<TimeSlipRecorder> Slip;   // told of the green and of every grade; it only reads
    Ref<AudioSource> PerfectCue;  // played as the needle climbs into the perfect band, when set

    // Which band a meter value lies in, before or after the launch.
    static Band BandAt(float v, bool launched);
    // The band whose colour the bar carries, or None when no colour matches.
    Band MatchedBand() const;

    void Start() override;
    void Update() override;

    void StarterLaunched();
    void ShiftNow(int gear);
    void NOS_Effect();
    // The race is over: grades still waiting for their banner to close are paid now, and the banners go.
    void PayPendingGrades();

private:
    Sequence RevLimiter();
    Sequence GearChange();
    Sequence Grading(bool launch);
    void CarTakesGrade(Band band);
    Ref<GameObject> Banner(bool launch, int index) const;
    float Value() const;
    void SetAngle(float angle);
    void ColourByBand(float v);
    void ShowGlow(bool on);
    void ShowHandbrakeGlow(bool on);
    void HideShiftUI();
    void AddCops(int score);

    struct PendingGrade {
        int id;
        int cops;
    };
    std::vector<PendingGrade> pending_;
    Band lastBand_ = Band::None;
    int lastGradeId_ = 0;
};

}  // namespace sl
