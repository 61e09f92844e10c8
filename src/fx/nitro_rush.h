#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <memory>

namespace sl {

class GameObject;
class Material;

// The feel of the nitro on the player's car: while its flames burn, the chase camera opens its view,
// streaks rush past the edges of the screen, and the flames flicker and light up the body. Only
// looks: it reads the flames' state and the clock, never the race.
class NitroRush : public Component {
    SL_COMPONENT(NitroRush)
public:
    Ref<GameObject> Flames;  // the flames the car's nitro shows
    float fovKick = 9;       // degrees wider at a full burn
    float rise = 5;          // how fast the rush builds and fades, per second
    float amount = 0;        // 0 calm to 1 a full burn

    void LateUpdate() override;

private:
    void BuildLines(GameObject* camera);
    void MoveLines(float dt);
    void Flicker(float t);

    Ref<GameObject> lines_;
    Ref<GameObject> linesCamera_;
    std::shared_ptr<Material> lineMaterial_;
    float setFov_ = -1;  // the view this last wrote, to notice another writer
    float kick_ = 0;     // the degrees this added to it
    float clock_ = 0;
};

}  // namespace sl
