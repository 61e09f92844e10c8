#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class CarManager;
class Label;

// The story menu's car tile: shows the car chosen for racing and opens the car selection list.
class SelectCar : public Component {
    SL_COMPONENT(SelectCar)
public:
    bool isClickable = false;
    Ref<GameObject> SelectionMain;
    Ref<GameObject> backButton;  // the object carrying the garage's BackButton
    Ref<GameObject> ButtonEffect;
    Ref<GameObject> StoryMain;
    std::vector<std::string> CarName;
    std::vector<std::string> DisplayName;
    int CarPR = 0;
    Ref<Label> NameLabel;
    Ref<Label> PRLabel;
    int SelectedIndex = 0;
    Ref<CarManager> carManager;
    Ref<GameObject> SelectIcon;

    void OnEnable() override;
    void OnClick();
    // Shows a car and a rating without changing SelectedIndex (two arguments: called from code only).
    void GetData(int NameIndex, int carPR);
    void UpgradePR();

private:
    void ShowName(int index);
};

}  // namespace sl
