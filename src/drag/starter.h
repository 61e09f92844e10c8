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
    Ref<GameObject> SkipButton;  // shown during the cut-scene once the player has finished a race

    void StartAnim();
    // Ends the cut-scene at once, leaving the race as its last shot would: cars on the line, race camera
    // idling, engines heard, controls shown, the countdown started.
    void SkipCutScene();

    bool CutSceneRunning() const { return cutSceneRunning_; }
    bool NoTutorial = false;  // the practice lane shows no tutorial and so stores none seen

    void Start() override;
    void FixedUpdate() override;

    void Launch();
    void PassTut();

private:
    Sequence CutScene();
    void EndCutScene();
    void FinishRollIn(const Ref<GameObject>& entry);
    Sequence Countdown();
    Sequence LaunchCamera();
    Sequence UserLaunch();
    Sequence NextTutorialPage(float delay);
    void AutoLaunch();
    void ShowTutorialPage();
    void ResumeFromTutorial();
    GameObject* MainCamera() const;

    bool cutSceneRunning_ = false;
};

}  // namespace sl
