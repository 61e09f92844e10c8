#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

class CarManager;
class Label;
class SelectCar;

// The customization screen's select button: makes the car on display the one the player races with.
class SelectRide : public Component {
    SL_COMPONENT(SelectRide)
public:
    int SelectedIndex = 0;
    int CurrentIndex = 0;
    Ref<CarManager> carManager;
    std::string CarName;
    int CarPR = 0;
    bool isSelected = false;
    Ref<Label> SelectedLabel;
    Ref<SelectCar> topDetails;
    Ref<GameObject> SelectionSprite;

    void OnEnable() override;
    void OnClick();

private:
    Sequence Refresh();
    void ReadCurrentCar();
    void ShowSelected(bool selected);
};

}  // namespace sl
