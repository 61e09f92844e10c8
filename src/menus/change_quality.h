#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

class GetSetQuality;
class GameObject;

// One graphics quality button: flashes the press effect, then asks the panel to mark and apply its
// quality.
class ChangeQuality : public Component {
    SL_COMPONENT(ChangeQuality)
public:
    int myIndex = 0;
    std::string mySetting = "Low";
    Ref<GameObject> ButtonEffect;
    Ref<GetSetQuality> getSet;

    void OnClick();

private:
    Sequence Press();
};

}  // namespace sl
