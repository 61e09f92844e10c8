#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

// The test drive offer for a car the player can neither drive nor build yet: a drag or a sprint test
// drive on a track drawn at each choice (sprint is chosen each time it opens). Once the rewarded ad
// has paid, "SetupTestdrive" sets up the race (500 bonus, no blueprint, the same car for both drivers)
// and loads it.
class TestDrive : public Component {
    SL_COMPONENT(TestDrive)
public:
    int CarIndex = 0;
    std::string LevelName;
    Ref<GameObject> DragClickSprite;
    Ref<GameObject> SprintClickSprite;

    static constexpr int kBonus = 500;

    void OnEnable() override;

    void GetCarIndex(int index);
    void SelectDrag();
    void SelectSprint();
    void SetupTestdrive();
};

// The tracks of the two kinds by the drawn index 0..9.
const std::string& DragTestDriveTrack(int index);
const std::string& SprintTestDriveTrack(int index);

}  // namespace sl
