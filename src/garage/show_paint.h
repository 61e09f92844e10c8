#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {

class CarManager;
class CarCustomizationData;
class Label;
class Sprite;

// One swatch of a paint palette: shows whether its colour and finish are the car's, and previews
// them on the car when tapped.
class ShowPaint : public Component {
    SL_COMPONENT(ShowPaint)
public:
    int myColorIndex = 0;
    Ref<CarManager> carManager;
    bool isRim = false;
    bool isMatte = false;
    Ref<GameObject> ApplyButton;
    Ref<Label> myLabel;
    Ref<Sprite> Ribbon;
    Color AppliedColor{0.2f, 0.86f, 0.36f, 1};
    Color OwnedColor{0.3f, 0.33f, 0.4f, 1};
    Ref<Sprite> Swatch;  // painted in the current car's palette colour

    void Start() override;
    void OnEnable() override;
    void OnClick();

    // Labels the tile "APPLIED" or "OWNED" with the matching ribbon tint.
    void SetApplied(bool applied);

private:
    void Refresh();
};

// The model on display's look, or null.
CarCustomizationData* CurrentLook(const Ref<CarManager>& carManager);

}  // namespace sl
