#pragma once

#include "core/car_roster.h"
#include "platform/core/math.h"
#include "track/street_route.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

class GameObject;
class Label;
class Sprite;
class Button;
class CarActivator;
class CarController;
class AiDriver;
class ScoreManager;
class RaceTimer;
class RaceStarter;
class FinishLineJS;
class NosButton;
class CarReset;
class MissionReward;

// What a street track scene hands the race: its name, its course and its look.
struct StreetTrackPlan {
    std::string sceneName;
    std::string displayName;             // on the intro card ("HARBOUR LOOP")
    bool night = false;                  // street lamps, lit windows and headlights
    std::vector<Vector3> controlPoints;  // the closed course, in driving order, the grid at the first
    float roadWidth = 14.0f;
    float waypointSpacing = 12.0f;
    float waypointReach = 9.0f;  // a waypoint counts as reached this close
    int countMax = 3;
    Color sky{0.4f, 0.6f, 0.9f, 1};
    float cameraFar = 900;
};

// The objects of one street race, as built (see BuildStreetRace). Everything a scene or the police
// and pause builders attach to.
struct StreetRace {
    const StreetTrackPlan* trackInfo = nullptr;
    std::vector<TrackFrame> route;  // grid at index 0, one lap
    float roadWidth = 14.0f;
    GameObject* world = nullptr;
    GameObject* waypointContainer = nullptr;
    GameObject* mainCamera = nullptr;
    GameObject* starterObject = nullptr;
    RaceStarter* starter = nullptr;
    FinishLineJS* finishLine = nullptr;
    RaceTimer* raceTimer = nullptr;
    ScoreManager* scoreManager = nullptr;
    CarActivator* playerActivator = nullptr;
    CarActivator* enemyActivator = nullptr;
    std::vector<GameObject*> playerCars;  // roster order
    std::vector<GameObject*> enemyCars;

    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    GameObject* introPanel = nullptr;
    Button* raceStart = nullptr;               // the intro card's RACE; the scene puts the RaceContinue on it
    GameObject* controlsMenu = nullptr;        // buttons "ButtonsChoice" and "TiltChoice"
    std::vector<GameObject*> instructionMenu;  // 0 buttons, 1 tilt
    std::vector<GameObject*> countdownLabels;  // entry k shown while the count is k
    GameObject* wrongWaySign = nullptr;
    NosButton* nosButton = nullptr;
    Sprite* nosBar = nullptr;
    CarReset* resetButton = nullptr;
    Label* speedLabel = nullptr;
    Label* percentLabel = nullptr;
    Label* timerLabel = nullptr;
    GameObject* targetTimeBase = nullptr;
    Label* targetTimeLabel = nullptr;
    GameObject* healthBase = nullptr;
    Label* healthLabel = nullptr;
    Sprite* healthBar = nullptr;
    GameObject* finishMenu = nullptr;
    GameObject* rewardScreen = nullptr;
    MissionReward* missionReward = nullptr;

    // Set by the police and pause builders.
    GameObject* copManagerSlot = nullptr;
    GameObject* notificationSlot = nullptr;
    GameObject* pauseButtonSlot = nullptr;

    // The active cars (null when not switched on).
    GameObject* Player() const;
    GameObject* Enemy() const;
};

// Builds every race object of a street race on the scene's course, for the race setup record: the
// waypoint chain, both car lists with their activators, the chase camera, the start, the finish line,
// the race clock and score keeper, the whole race screen (HUD, intro card, control chooser and
// instructions, countdown, finish menu, reward card), then the police and the pause menu. The scene lays
// its road and scenery around it, puts the control schemes on the chooser's buttons and the
// RaceContinue on the intro card's.
StreetRace BuildStreetRace(const StreetTrackPlan& trackInfo, const CarRoster& roster = CarRoster::Game());

// Fills a default race when none has been set up (a launch straight into a track): a mission
// against the next car up.
void FillDefaultStreetRace();

}  // namespace sl
