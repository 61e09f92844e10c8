#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class RaceTimer;
class NosButton;

// The start of a street race. Both cars wait while the player picks a control scheme (until the
// welcome race has been won) and reads the instructions for it (once per scheme); then the count runs
// from `countMax` to 0 and the cars are handed to their drivers, with the race clock, the nitro's
// refill and the police radio running.
class RaceStarter : public Component {
    SL_COMPONENT(RaceStarter)
public:
    int countMax = 3;
    std::vector<Ref<GameObject>> LabelsObjs;  // entry k shown while the count is k
    Ref<GameObject> FollowCamera;             // carries the ChaseCamera
    Ref<RaceTimer> UITimer;
    std::vector<Ref<GameObject>> UIContents;       // the race screen, shown when the count reaches 2
    std::vector<Ref<GameObject>> InstructionMenu;  // 0: the buttons' instructions, 1: the tilt's
    Ref<GameObject> ControlsMenu;                  // the control-scheme chooser
    Ref<NosButton> nosButton;
    Ref<GameObject> copManager;  // the police radio; told "Chatter"

    int countDown = 0;
    Ref<GameObject> Player;
    Ref<GameObject> Enemy;
    bool raceStarted = false;  // the cars have been released

    static constexpr float kPanelDelay = 0.3f;
    static constexpr float kCountDelay = 1.3f;

    void Awake() override;

    void StartAnim();
    // The chooser's buttons send this with the panel to show: 0 buttons, 1 tilt.
    Sequence ShowInstructionsAndStart(int controltype);
    // The instruction panel's button.
    void HideInstructions();
    void CheckInstructions();

    // Whether a street race of this type has a driven opponent.
    static bool HasDrivenOpponent();

private:
    Sequence ShowControls();
    Sequence StartRace();
    void ReleaseCars();
    void StartChatter();
};

}  // namespace sl
