#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class CarManager;

// A screen shared by every car that holds one entry per car: each time it opens it shows the entry
// of the car on display and hides the others.
class CurrentCarEntry : public Component {
    SL_COMPONENT(CurrentCarEntry)
public:
    Ref<CarManager> carManager;
    std::vector<Ref<GameObject>> Entries;  // by car index

    void OnEnable() override;
};

}  // namespace sl
