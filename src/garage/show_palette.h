#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class Label;
class Sprite;

// A paint screen's tab: opens its palette (metallic or matte) in place of the other.
class ShowPalette : public Component {
    SL_COMPONENT(ShowPalette)
public:
    Ref<GameObject> myPalette, otherPalette;
    Ref<Label> Title;
    std::string myTitle;
    Ref<Sprite> myButton;
    Color SelectedColor = Color::White();
    Ref<Sprite> OtherButton;
    Color OtherColor = Color::White();
    Ref<GameObject> ApplyButton;

    void OnClick();
};

}  // namespace sl
