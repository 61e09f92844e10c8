#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class GameObject;

// A button for one driving model: "Racing" (the racing handling) or "Arcade" (the forgiving semi-arcade
// handling), stored in the plain setting "PhysicsType". The instance marked `forCheck` shows the stored
// choice when it starts and applies it.
class DrivingModelButton : public Component {
    SL_COMPONENT(DrivingModelButton)
public:
    bool isRacing = false;
    bool forCheck = false;
    std::vector<Ref<GameObject>> SelectionSprite;  // 0 racing, 1 arcade

    void Start() override;
    void OnClick();

private:
    void Mark(int index);
};

}  // namespace sl
