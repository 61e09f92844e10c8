#pragma once

#include "platform/core/component.h"

#include <string>
#include <string_view>

namespace sl {

class GameObject;

// Holds the graphics quality for the whole run, on the persistent object "QualityManager": applies the
// stored "Quality" ("High", "Medium" or "Low"; absent reads as "Medium") at launch and keeps the screen
// awake while the game runs.
class QualityManager : public Component {
    SL_COMPONENT(QualityManager)
public:
    static constexpr const char* kObjectName = "QualityManager";

    std::string Quality;  // the choice read at start

    void Awake() override;
    void Start() override;

    void SetHighQuality();
    void SetMediumQuality();
    void SetLowQuality();
};

// The rendering preset a quality name selects: "High" 4, "Medium" 1, "Low" 0; -1 for any other name.
int QualityLevelFor(std::string_view name);

// The stored choice, "Medium" when none is stored yet (nothing is written).
std::string StoredQuality();

// Applies the named quality's preset and stores the name; any other name changes nothing.
bool ApplyQuality(std::string_view name);

// The persistent "QualityManager": made the first time it is asked for, found after that.
GameObject* EnsureQualityManager();

}  // namespace sl
