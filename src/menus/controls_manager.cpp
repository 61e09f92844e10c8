/*
 * Keeps the steering scheme in two places at once: the vehicle settings that act on it and the
 * profile entry that outlasts the run. Awake makes the object persistent, Start applies the stored
 * scheme, and TiltControl and ButtonControl change both places together. EnsureControlsManager
 * returns the existing object or builds it.
 */
#include "menus/controls_manager.h"

#include "core/profile_keys.h"
#include "menus/driving_model_button.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/vehicle/vehicle_settings.h"

namespace sl {

void ControlsManager::Awake() {
    DontDestroyOnLoad(gameObject());
    settings = &VehicleSettings::Instance();
    // Only a starting value: the handling check on the same object replaces it in its Start when
    // another model is stored.
    settings->SetHandlingPreset(HandlingPreset::Racing);
}

void ControlsManager::Start() {
    if (!ProfileStore::HasKey(keys::kControls)) {
        settings->SetAccelerometerSteering(false);
        // The default is written as well as applied, so later readers find the key.
        ProfileStore::SetString(keys::kControls, "Button");
    } else {
        settings->SetAccelerometerSteering(ProfileStore::GetString(keys::kControls) != "Button");
    }
}

void ControlsManager::TiltControl() {
    VehicleSettings::Instance().SetAccelerometerSteering(true);
    ProfileStore::SetString(keys::kControls, "Tilt");
}

void ControlsManager::ButtonControl() {
    VehicleSettings::Instance().SetAccelerometerSteering(false);
    ProfileStore::SetString(keys::kControls, "Button");
}

GameObject* EnsureControlsManager() {
    // Looking the object up by name first keeps repeated calls from making a second manager.
    if (GameObject* existing = Engine::Current().FindRoot(ControlsManager::kObjectName)) return existing;
    GameObject* go = GameObject::Create(ControlsManager::kObjectName);
    go->AddComponent<ControlsManager>();
    // A handling check with no marks of its own: the stored "PhysicsType" takes effect at launch, not
    // only once the settings panel has been opened.
    go->AddComponent<DrivingModelButton>()->forCheck = true;
    return go;
}

SL_REGISTER(ControlsManager)
void ControlsManager::Reflect(ClassInfo<ControlsManager>& c) {
    c.Name("ControlsManager")
        .Message("TiltControl", &ControlsManager::TiltControl)
        .Message("ButtonControl", &ControlsManager::ButtonControl);
}

}  // namespace sl
