/*
 * Applies a driving model to the shared vehicle settings and keeps the choice in PlainPrefs as
 * text. Start does this for the stored choice when forCheck is set, and OnClick does it for a new
 * one; both use Mark to show the active model. The arcade choice maps to the SemiArcade preset.
 */
#include "menus/driving_model_button.h"

#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/vehicle/vehicle_settings.h"

namespace sl {
namespace {

// These strings are the saved values themselves, so changing one would leave choices saved earlier
// unmatched.
constexpr const char* kRacing = "Racing";
constexpr const char* kArcade = "Arcade";

void SetPreset(HandlingPreset preset) { VehicleSettings::Instance().SetHandlingPreset(preset); }

}  // namespace

void DrivingModelButton::Start() {
    if (!forCheck) return;
    Mark(-1);
    if (!PlainPrefs::HasKey(keys::kPhysicsType)) {
        SetPreset(HandlingPreset::Racing);
        PlainPrefs::SetString(keys::kPhysicsType, kRacing);
        Mark(0);
        return;
    }
    // A text that matches neither name leaves both marks hidden and the current preset in place.
    const std::string stored = PlainPrefs::GetString(keys::kPhysicsType);
    if (stored == kRacing) {
        Mark(0);
        SetPreset(HandlingPreset::Racing);
    } else if (stored == kArcade) {
        Mark(1);
        SetPreset(HandlingPreset::SemiArcade);
    }
}

void DrivingModelButton::OnClick() {
    // Clearing comes first because Mark(1) touches only entry 1 and would leave entry 0 lit.
    Mark(-1);
    if (isRacing) {
        Mark(0);
        PlainPrefs::SetString(keys::kPhysicsType, kRacing);
        SetPreset(HandlingPreset::Racing);
    } else {
        Mark(1);
        PlainPrefs::SetString(keys::kPhysicsType, kArcade);
        SetPreset(HandlingPreset::SemiArcade);
    }
}

// -1 hides both marks; 0 or 1 shows that one.
void DrivingModelButton::Mark(int index) {
    // An empty list does nothing, which lets the check on the ControlsManager object run without
    // marks.
    for (size_t i = 0; i < SelectionSprite.size(); ++i)
        if (index < 0 || static_cast<int>(i) == index) fx::SetActive(SelectionSprite[i], index >= 0);
}

SL_REGISTER(DrivingModelButton)
void DrivingModelButton::Reflect(ClassInfo<DrivingModelButton>& c) {
    using T = DrivingModelButton;
    c.Name("DrivingModelButton")
        .Field("isRacing", &T::isRacing)
        .Field("forCheck", &T::forCheck)
        .Field("SelectionSprite", &T::SelectionSprite)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
