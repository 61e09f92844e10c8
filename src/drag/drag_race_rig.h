#pragma once

#include "core/car_roster.h"
#include "platform/core/math.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

class GameObject;
class Label;
class Sprite;
class Camera;
class CarActivator;
class ScoreManager;
class MeterScript;
class EnemyMeterScript;
class FF_DragCarController;
class FF_DragAIController;
class Starter;
class GasPedal;
class FF_ShiftGear;
class GearEffect;
class FF_NosButton;
class FinishLine;
class RaceTimer;
class RaceContinue;
class MissionReward;
class AnimSpeed;
class Speedometer;
class Button;
class TimeSlipRecorder;
class TimeSlipView;
class PracticeLane;

// What a drag strip scene adds to the race: its length and lanes, the look of its cars and the place
// around the strip.
struct DragStripPlan {
    std::string sceneName;
    std::string displayName;  // the strip's name on the intro card ("NIGHT TUNNEL")
    float finishZ = 402.0f;   // the finish line, metres from the start line (a quarter mile)
    float cameraTriggerZ = 372.0f;
    float laneX = 2.4f;  // the player's lane is at -laneX, the opponent's at +laneX
    int countMax = 3;
    float finishMeterSpeed = 120.0f;
    Color sky{0.19f, 0.30f, 0.47f, 1};  // what the cameras clear to
    // Builds the body of a car model under `car` (meshes, lights); the race logic is already there.
    std::function<void(GameObject* car, const RosterCar& rosterCar, bool opponent)> dressCar;
};

// The objects of one drag race, as built. Car lists are in roster order; the chosen pair is active.
struct DragRace {
    GameObject* mainCamera = nullptr;
    Starter* starter = nullptr;
    GameObject* camPivot = nullptr;
    GameObject* finishCamera = nullptr;
    FinishLine* finishLine = nullptr;
    FinishLine* cameraTrigger = nullptr;
    RaceTimer* raceTimer = nullptr;
    ScoreManager* scoreManager = nullptr;
    CarActivator* playerActivator = nullptr;
    CarActivator* enemyActivator = nullptr;
    std::vector<GameObject*> playerCars;
    std::vector<GameObject*> enemyCars;

    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    MeterScript* meter = nullptr;
    EnemyMeterScript* enemyMeter = nullptr;
    GasPedal* gasPedal = nullptr;
    FF_ShiftGear* gearButton = nullptr;
    GearEffect* gearEffect = nullptr;
    FF_NosButton* nosButton = nullptr;
    Sprite* playerProgress = nullptr;
    Sprite* enemyProgress = nullptr;
    Label* percentLabel = nullptr;
    Label* timerLabel = nullptr;
    Speedometer* speedometer = nullptr;
    Button* skipCutScene = nullptr;            // the whole screen during the cut-scene, once a race was finished
    std::vector<GameObject*> countdownLabels;  // entry k shown while the count is k
    std::vector<GameObject*> tutorialPages;
    GameObject* introPanel = nullptr;
    RaceContinue* raceContinue = nullptr;
    GameObject* finishMenu = nullptr;
    GameObject* rewardScreen = nullptr;
    MissionReward* missionReward = nullptr;
    TimeSlipRecorder* slipRecorder = nullptr;  // the run's time slip
    TimeSlipView* slipView = nullptr;          // "TimeSlipCard", opened from the finish menu
    PracticeLane* practice = nullptr;          // only on the practice lane

    // The active cars (null before activation or when the race has no opponent).
    FF_DragCarController* Player() const;
    FF_DragAIController* Enemy() const;
};

// Builds every object of a drag race for the race setup record's cars: cameras and their clips, both
// car lists with their activators, the finish line and camera trigger, the race clock, the score
// keeper, and the whole race screen (tachometer, controls, progress, countdown, tutorial, intro panel,
// finish menu, reward card), each from its builder in drag_race_builders.h. Call it from a scene
// builder; visuals are added through `strip`.
DragRace BuildDragRace(const DragStripPlan& strip, const CarRoster& roster = CarRoster::Game());

}  // namespace sl
