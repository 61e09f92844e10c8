#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class Sprite;
class Label;
class AudioSource;

// The player's drag car. It slides along its own forward axis; its speed grows at a rate set by the
// grade of the last launch or shift, up to the current gear's cap. It also drives the progress bar,
// the wheels, the flames and the speed effect, and brakes to a stop after the finish.
class FF_DragCarController : public Component {
    SL_COMPONENT(FF_DragCarController)
public:
    std::string CarName;
    int StockPR = 0;
    int CarPR = 0;
    bool isWin = false;
    bool move = false;
    bool isHandbrake = false;
    float BrakePower = 0;
    int MaxSpeed = 0;
    float currentSpeed = 0;
    float RMP_Multiplier = 0;
    std::vector<int> GearSpeed;
    int currentgear = 0;
    std::vector<Ref<GameObject>> Wheeles;
    bool changingGear = false;
    Ref<GameObject> Anim;
    float wheelSpeed = 4.5f;
    Ref<GameObject> SpeedFx;
    bool showFx = false;
    float Early_multiplier = 1.5f;
    float Perfect_multiplier = 8;
    float late_multiplier = 0.5f;
    Ref<Transform> FinisObj;
    float distance = 0;
    float totalDistance = 0;
    bool DistanceCheck = false;
    float distancePercentage = 0;
    Ref<Label> PercentageLabel;
    int percent = 0;
    Ref<Sprite> PosFill;
    std::vector<float> Nos_Multiplier;
    int NosLevel = 0;
    bool NosStarted = false;
    float NosSpeed = 3.2f;
    float NosValue = 1;
    std::vector<Ref<GameObject>> Exhausts;
    std::vector<Ref<GameObject>> NosEffect;
    int SelectedNos = 0;
    int MeterUp = 30;
    Ref<AudioSource> TireScreech;
    int EngineLvl = 0;
    int GearLvl = 0;
    int EnemyPR = 0;

    void Awake() override;
    void FixedUpdate() override;

    bool CheckWin();
    void EnableControls();
    void EarlyShift();
    void PerfectShift();
    void LateShift();
    void StopCar();

    // The cap of the current gear (also the factor of the forward motion); 0 before first gear.
    int CurrentGearSpeed() const;

private:
    void Shifted(float multiplier);
    Sequence GearChange();
    Sequence GearEffects();
    void ShowNosEffects(bool on);
    void MeasureProgress();
};

// Upgrade bonuses of one upgrade level: added to every gear cap and to the early and perfect rates.
struct DragUpgradeBonus {
    int gearSpeed = 0;
    float early = 0;
    float perfect = 0;
};
DragUpgradeBonus DragUpgradeBonusFor(int level);

}  // namespace sl
