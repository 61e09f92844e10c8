#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class QualityManager;
class GameObject;

// The graphics quality part of the settings menu: marks the stored choice when it opens and applies a
// new one at once when one of its three buttons is pressed.
class GetSetQuality : public Component {
    SL_COMPONENT(GetSetQuality)
public:
    std::vector<Ref<GameObject>> Selections;  // the marks: 0 low, 1 medium, 2 high
    std::string Quality;
    Ref<QualityManager> qualityManager;

    void Start() override;
    // Marks `level` and, for "High", "Medium" or "Low", applies and stores that quality.
    void ChangeQuality(int level, const std::string& Setting);
};

}  // namespace sl
