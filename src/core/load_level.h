#pragma once

#include "core/race_setup.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

#include <memory>
#include <string>

namespace sl {

class GameObject;

// The loading screen: every scene change passes through it. It waits two seconds and loads the scene
// named in the race setup record; on the first pass of a run it first shows the information panel.
class LoadLevel : public Component {
    SL_COMPONENT(LoadLevel)
public:
    static constexpr float kDelaySeconds = 2.0f;
    static constexpr float kFallbackSeconds = 2.5f;

    // The scene the loading screen loads next.
    static inline std::string& LevelName = LoadLevelRecord::LevelName;

    Ref<GameObject> MainPanel;  // the information panel
    Ref<ProgressBar> Progress;  // follows the scene load
    Ref<Label> ProgressLabel;
    Ref<Label> StatusLabel;  // says so when the target cannot be loaded

    void Start() override;
    void Update() override;
    void DontShowAgain();
    // The delayed load; also the message "LoadLevelNow".
    void LoadLevelNow();

    // Shown state, for scripts and tests.
    float LoadProgress = 0.0f;
    bool Loading = false;

private:
    Sequence DelayedLoad();
    void ShowProgress(float progress);

    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace sl
