#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

// Forwards its button's press to another object as a named message.
class msgToParent : public Component {
    SL_COMPONENT(msgToParent)
public:
    Ref<GameObject> Parent;
    std::string msg;
    bool HasEffect = false;
    Ref<GameObject> ButtonEffect;

    Sequence OnClick();
};

// The OK button of a shop's pop-up: back to the panel the shop named, pop-up away.
class PopupOkay : public Component {
    SL_COMPONENT(PopupOkay)
public:
    Ref<GameObject> MainPopUp;
    Ref<GameObject> BackMenu;

    void OnClick();
};

// Flashes the press effect and puts it away again.
class ButtonTest : public Component {
    SL_COMPONENT(ButtonTest)
public:
    Ref<GameObject> ButtonEffect;

    Sequence OnClick();
};

// Opens one panel or another, hiding nothing.
class DemoButton : public Component {
    SL_COMPONENT(DemoButton)
public:
    bool isBack = false;
    Ref<GameObject> NextMenu;
    Ref<GameObject> MyMenu;

    void OnClick();
};

}  // namespace sl
