#pragma once

#include "drag/shift_bands.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class Sprite;
class FF_DragAIController;

// The opponent's tachometer: no bands and no limiter; its needle only sets when the opponent shifts.
class EnemyMeterScript : public Component {
    SL_COMPONENT(EnemyMeterScript)
public:
    bool isAccel = false;
    bool launched = false;
    Ref<Sprite> GasFill;
    Ref<Transform> Needle;
    float RPMNeedleRotation = 0;
    float MeterSpeed = 0.7f;
    float MeterUpSpeed = 70;
    float ShiftUp = 0;
    int currentGear = 0;
    float shiftDelay = 0.4f;
    bool changingGear = false;
    Ref<FF_DragAIController> Enemy;
    bool RaceEnded = false;
    bool gearsEnd = false;
    float fill_diff = shiftbands::kFillPerDegree;

    void Start() override;
    void Update() override;

    void StarterLaunched();
    void StartGearChange();

private:
    Sequence GearChange();
};

}  // namespace sl
