/*
 * Drives the loading screen up to the scene change. Start either waits on the information panel or
 * goes straight to LoadLevelNow, which starts a sequence that pauses, picks the target and begins
 * the load. Update then copies the load's progress to the bar and label; until the load begins
 * operation_ is empty and the display stays at 0.
 */
#include "core/load_level.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <cmath>

namespace sl {

SL_REGISTER(LoadLevel)
void LoadLevel::Reflect(ClassInfo<LoadLevel>& c) {
    c.Name("LoadLevel")
        .Field("MainPanel", &LoadLevel::MainPanel)
        .Field("Progress", &LoadLevel::Progress)
        .Field("ProgressLabel", &LoadLevel::ProgressLabel)
        .Field("StatusLabel", &LoadLevel::StatusLabel)
        .Field("LoadProgress", &LoadLevel::LoadProgress)
        .Field("Loading", &LoadLevel::Loading)
        .Message("DontShowAgain", &LoadLevel::DontShowAgain)
        .Message("LoadLevelNow", &LoadLevel::LoadLevelNow);
}

void LoadLevel::Start() {
    ShowProgress(0.0f);
    if (!GameManager::DontShow) {
        // The information panel waits for one of its buttons.
        if (MainPanel) MainPanel->SetActive(true);
        return;
    }
    if (MainPanel) MainPanel->SetActive(false);
    LoadLevelNow();
}

void LoadLevel::DontShowAgain() {
    if (MainPanel) MainPanel->SetActive(false);
    // Set before loading, so the next loading screen's Start skips the panel.
    GameManager::DontShow = true;
    LoadLevelNow();
}

void LoadLevel::LoadLevelNow() {
    // Both panel buttons lead here; the scene is loaded once.
    if (Loading) return;
    Loading = true;
    StartSequence("LoadLevelNow", DelayedLoad());
}

Sequence LoadLevel::DelayedLoad() {
    co_await Wait(kDelaySeconds);
    // Read after the wait, so a LevelName set during the delay still counts.
    std::string target = LevelName;
    if (!SceneRegistry::Has(target)) {
        Log::Error("the loading screen cannot load \"" + target + "\": there is no such scene");
        if (StatusLabel) {
            StatusLabel->gameObject()->SetActive(true);
            StatusLabel->text = target.empty() ? "NOTHING TO LOAD: BACK TO THE GARAGE"
                                               : "\"" + target + "\" IS NOT OPEN YET: BACK TO THE GARAGE";
        }
        co_await Wait(kFallbackSeconds);
        // Without this check the fallback could ask for a Garage that is not registered either.
        if (target == "Garage" || !SceneRegistry::Has("Garage")) co_return;
        // The record is updated too, so it names the scene that is really loaded.
        target = LevelName = "Garage";
    }
    operation_ = LoadSceneAsync(target);
}

void LoadLevel::Update() {
    if (operation_) ShowProgress(operation_->progress);
}

void LoadLevel::ShowProgress(float progress) {
    LoadProgress = progress;
    if (Progress) Progress->SetValue(progress);
    // Rounded to the nearest percent: 0.456 shows as 46%.
    if (ProgressLabel)
        ProgressLabel->text = ("LOADING " + std::to_string(static_cast<int>(std::round(progress * 100.0f))) + "%");
}

}  // namespace sl
