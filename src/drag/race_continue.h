#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

// The intro panel's continue button: dismisses the panel and starts the race's start sequence.
class RaceContinue : public Component {
    SL_COMPONENT(RaceContinue)
public:
    Ref<GameObject> myStarter;  // the street race's start
    Ref<GameObject> myMain;     // the intro panel, with its AnimSpeed
    bool isDrag = true;
    Ref<GameObject> DragStarter;

    void OnClick();
};

}  // namespace sl
