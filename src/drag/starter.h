#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class Sprite;
class AudioSource;
class RaceTimer;

// Stages a drag race from the intro panel until both cars run: the camera cut-scene while the cars
// roll in, the countdown, the first-race tutorial, the launch and the cameras after it, including the
// camera that turns to the opponent while it leads.
class Starter : public Component {
    SL_COMPONENT(Starter)
public:
    int countMax = 3;
    int countDown = 0;
    std::vector<Ref<GameObject>> LabelsObjs;  // entry k shown while the count is k
    std::vector<Ref<GameObject>> UIContents;  // entry 0 is the gas pedal
    bool Launched = false;
    Ref<GameObject> Player;
    Ref<GameObject> Enemy;
    Ref<GameObject> NosButton_;
    Ref<GameObject> GearButton;
    Ref<GameObject> myMeter;
    Ref<GameObject> CamTarget;
    Ref<GameObject> CamPivot;
    Ref<Sprite> EnemyFill;
    Ref<Sprite> PlayerFill;
    bool fillCheck = false;
    bool leadcheck = false;
    Ref<AudioSource> EngineAudio;
    Ref<AudioSource> EnemyEngineAudio;
    Ref<RaceTimer> UITimer;
    std::vector<Ref<GameObject>> Tutorial;
    bool F_pass = false;
    bool S_pass = false;
    bool T_pass = false;
    Ref<GameObject> PlayerCarEntry;
    Ref<GameObject> EnemyCarEntry;

    void Start() override;
    void FixedUpdate() override;

    void StartAnim();
    void Launch();
    void PassTut();

private:
    Sequence CutScene();
    Sequence Countdown();
    Sequence LaunchCamera();
    Sequence UserLaunch();
    Sequence NextTutorialPage(float delay);
    void AutoLaunch();
    void ShowTutorialPage();
    void ResumeFromTutorial();
    GameObject* MainCamera() const;
};

}  // namespace sl
