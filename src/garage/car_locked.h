#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class CarManager;
class Label;
class SelectCar;
class Sprite;

// One entry of the car roster, in the garage car list or the story menu's car selection list. Each time
// it is shown it reads the car's state from the profile (locked and searching for blueprints, locked with
// every blueprint found, built, or unlocked but not built) and shows it; a click opens a built car,
// chooses it for racing, builds a car whose blueprints are complete, or offers a test drive.
class CarLocked : public Component {
    SL_COMPONENT(CarLocked)
public:
    std::string CarName;
    int CarIndex = 0;
    int TotalBluePrints = 0;
    int BluePrintsFound = 0;
    Ref<Label> BluePrintsLabel;
    bool locked = false;
    bool buildable = false;
    bool built = false;
    Ref<Sprite> CarIcon;
    Color LockedColor{0.3f, 0.3f, 0.34f, 1};
    Ref<Label> CarLabel;
    Color LabelColor{0.6f, 0.6f, 0.66f, 1};
    Ref<GameObject> SearchButton;
    Ref<GameObject> myPrompt;
    Ref<Sprite> ButtonBase;
    Color FoundColor{1, 1, 1, 1};
    Color NotFoundColor{1, 1, 1, 1};
    Color BuiltColor{1, 1, 1, 1};
    Ref<GameObject> BuildIcon;
    int CarPR = 0;
    int CarTopSpeed = 0;
    int CarAccel = 0;
    int CarNitro = 0;
    Ref<Label> CarPR_Label;
    Ref<GameObject> PR_Base;
    int CarStars = 0;
    std::vector<Ref<GameObject>> CarStarsSprites;
    Color StarColor{1, 1, 1, 1};
    Ref<GameObject> ButtonEffect;
    Ref<GameObject> CarsMain;
    Ref<GameObject> CustomizationMain;
    Ref<GameObject> GarageMain;
    Ref<GameObject> StoryMain;
    Ref<GameObject> NewCarEffect;
    Ref<CarManager> carManager;
    Ref<GameObject> backButton;  // the object carrying the garage's BackButton
    int SelectedIndex = 0;
    bool isSelection = false;
    Ref<SelectCar> SelectButton;
    Ref<GameObject> CarTestDrive;
    Ref<GameObject> TestDriveIcon;
    bool SignatureCar = false;
    Ref<GameObject> SeasonPopUp;

    void OnEnable() override;
    // Bound to the entry's button.
    Sequence OnClick();

private:
    void ShowBuilt();
    void ShowLocked();
    void LoadStat(const char* suffix, int& value);
    void TintStars();
    void BuildCar();
    void ChooseCar();
    void OpenCar();
};

}  // namespace sl
