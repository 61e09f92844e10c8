#pragma once

#include "platform/core/component.h"

namespace sl {

class GameObject;
class VehicleSettings;

// Holds the player's control scheme for the whole run, on the persistent object "ControlsManager":
// steering by the on-screen buttons ("Button") or by tilting the device ("Tilt"), stored in "Controls"
// and applied to the vehicle package's settings at every launch. A new run starts on the racing
// handling; the stored driving model is applied by the handling buttons.
class ControlsManager : public Component {
    SL_COMPONENT(ControlsManager)
public:
    static constexpr const char* kObjectName = "ControlsManager";

    VehicleSettings* settings = nullptr;

    void Awake() override;
    void Start() override;

    void TiltControl();
    void ButtonControl();
};

// The persistent "ControlsManager": made the first time it is asked for, found after that. It also
// carries the handling check that applies the stored driving model at launch.
GameObject* EnsureControlsManager();

}  // namespace sl
