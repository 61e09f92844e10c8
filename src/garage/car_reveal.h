#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class CarManager;

// The short film of a newly built car: a loader, then one camera shot per clip with a black fade over
// each cut. The continue button comes up at the end of the fourth shot; the fifth runs on behind it.
class CarReveal : public Component {
    SL_COMPONENT(CarReveal)
public:
    std::vector<std::string> CamAnims;
    Ref<GameObject> BlackFade;
    float FadeSpeed = 1;
    int i = 0;
    Ref<GameObject> Loader;
    Ref<CarManager> carManager;
    Ref<GameObject> ContinueButton;

    void OnEnable() override;
    Sequence RevealCarNow();
    Sequence FadeOut();
    void FadeIn();
    // Ends the film where it is: the shots still to come do not start (sent by the continue button).
    void StopReveal();

private:
    Sequence LoadCar();
};

}  // namespace sl
