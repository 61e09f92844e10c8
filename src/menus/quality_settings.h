#pragma once

#include "platform/core/object.h"

namespace sl {

class GameObject;
class GetSetQuality;
class ProgressBar;

// What BuildQualitySettings made.
struct QualitySettingsPanel {
    GameObject* root = nullptr;
    GetSetQuality* getSet = nullptr;
    GameObject* lowChoice = nullptr;
    GameObject* mediumChoice = nullptr;
    GameObject* highChoice = nullptr;
    ProgressBar* volume = nullptr;
};

// The graphics part of the settings menu, filling `parent` (at least 552 x 128 canvas units): the
// three quality buttons (LOW, MEDIUM, HIGH) with their marks and the master volume slider. It makes
// sure the persistent "QualityManager" exists.
QualitySettingsPanel BuildQualitySettings(GameObject* parent, const Ref<GameObject>& buttonEffect);

}  // namespace sl
