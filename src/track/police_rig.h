#pragma once

#include "platform/core/math.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;
class CopsManager;
class EnableChaser;
class ScoreManager;
class ShowNotification;
class msgToCopManager;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A radio trigger across the road. With a chaser, a police car waits parked at `chaser` and sets off
// after the player when the trigger fires.
struct PoliceTriggerPlan {
    Pose pose;                        // the volume's centre at road level, facing along the road
    Vector3 size{18.0f, 6.0f, 3.0f};  // across the road, height, along it
    std::string msg;                  // "NewChatter", "LowRoadBlocks", "RequestRoadBlock", "SecChatterCall"
    bool hasChaser = false;
    Pose chaser;
};

// Where a track's police are.
struct PoliceLayout {
    std::vector<Pose> patrols;                // brought out 5 s after the scene opens (not in deliveries)
    std::vector<PoliceTriggerPlan> triggers;  // in driving order
    std::vector<Pose> roadBlocks;             // set pieces beside the road: a flashing car and barriers
    bool visuals = true;
};

struct Police {
    GameObject* root = nullptr;
    CopsManager* radio = nullptr;
    EnableChaser* patrolRelease = nullptr;
    std::vector<GameObject*> patrols;
    std::vector<GameObject*> chasers;
    std::vector<msgToCopManager*> triggers;
    std::vector<GameObject*> roadBlocks;
};

// Builds a track's police under one root "Police": the radio (CopsManager with its clips, on an audio
// source), the patrol cars and their release, the radio triggers with their parked chasers and the road
// block set pieces. Notices go to `notices`.
Police BuildPolice(const PoliceLayout& layout, ShowNotification* notices);

// The race screen's two notices under `parent`: "Cops Avoided + n" and the delivery's "Damage  -n",
// near the top of the screen; the earnings go to `score`.
ShowNotification* BuildRaceNotices(GameObject* parent, ScoreManager* score);

}  // namespace sl
