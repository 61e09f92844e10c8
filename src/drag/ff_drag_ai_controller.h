#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class Sprite;
class EnemyMeterScript;
class FF_DragCarController;

// The drag opponent. Same motion as the player's car, but it shifts by itself whenever its tachometer
// reaches a mark, with a grade drawn by its difficulty. Its gear caps and rates are copied from the
// player's car, one step slower when the player outranks it and one step faster otherwise.
class FF_DragAIController : public Component {
    SL_COMPONENT(FF_DragAIController)
public:
    enum class Grade { None, Early, Perfect, Late };

    bool move = false;
    bool isHandbrake = false;
    float BrakePower = 0;
    float currentSpeed = 0;
    float RMP_Multiplier = 0;
    std::vector<int> GearSpeed;
    int currentgear = 0;
    std::vector<Ref<GameObject>> Wheeles;
    bool changingGear = false;
    bool changeNow = false;
    Ref<GameObject> Anim;
    float wheelSpeed = 4.5f;
    float Early_multiplier = 1.5f;
    float Perfect_multiplier = 8;
    float late_multiplier = 0.5f;
    bool isEasy = false;
    bool isMedium = false;
    bool isBoss = false;
    Ref<Transform> FinisObj;
    float distance = 0;
    float totalDistance = 0;
    bool DistanceCheck = false;
    float distancePercentage = 0;
    Ref<Sprite> PosFill;
    Ref<Sprite> GasFill;
    bool isWin = false;
    int MeterUp = 30;
    Ref<FF_DragCarController> PlayerCar;
    Ref<EnemyMeterScript> myMeter;

    // The grade an opponent of these flags shifts with for a draw b of 0..14.
    static Grade GradeFor(bool easy, bool medium, bool boss, int b);

    void Start() override;
    void FixedUpdate() override;

    void EnableControls();
    void ChangeGear();
    void StopCar();

    int CurrentGearSpeed() const;

private:
    Sequence GearChange();
};

}  // namespace sl
