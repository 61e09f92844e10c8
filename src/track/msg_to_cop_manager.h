#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>

namespace sl {

class GameObject;

// A radio trigger on the road: when the player's car drives into it, it sends its radio call `Msg` to the
// police radio and, with `isOnce`, wakes the police car `Chaser` parked there. It fires once, then goes;
// other cars pass through it without setting it off.
class msgToCopManager : public Component {
    SL_COMPONENT(msgToCopManager)
public:
    Ref<GameObject> copManager;
    std::string Msg;  // "NewChatter", "LowRoadBlocks", "RequestRoadBlock", "SecChatterCall" or empty
    Ref<GameObject> Chaser;
    bool isOnce = false;

    bool fired = false;

    void OnTriggerEnter(const Collider& other) override;

private:
    Sequence RemoveSelf();
};

}  // namespace sl
