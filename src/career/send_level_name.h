#pragma once

#include "platform/core/component.h"

#include <string>

namespace sl {

// The continue button of a mission details panel: loads the race scene the mission button chose
// through the loading screen. On the series panel it first takes one race off the car's lease.
class SendLevelName : public Component {
    SL_COMPONENT(SendLevelName)
public:
    std::string LevelName;  // written by the mission button
    bool isCarSeries = false;
    std::string CarName;

    // Bound to the button.
    void OnClick();
};

}  // namespace sl
