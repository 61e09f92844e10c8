#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace sl {

class MeterScript;
class FF_DragCarController;

// The gas pedal: held before the launch, it revs the engine (the shift meter's needle rises).
class GasPedal : public Component {
    SL_COMPONENT(GasPedal)
public:
    bool pressing = false;
    bool once = false;
    Ref<MeterScript> myMeter;
    Ref<FF_DragCarController> Player;

    void Start() override;
    // The pedal's press (true) and release (false).
    void OnPress(bool isPressed);
    void NoPress();

private:
    Sequence EngineBlip();
};

}  // namespace sl
