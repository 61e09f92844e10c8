/*
 * Holds the one shared settings object and converts handling presets to and from their names, with
 * HandlingPresetName as the single source for both directions.
 */
#include "platform/vehicle/vehicle_settings.h"

namespace sl {

const char* HandlingPresetName(HandlingPreset preset) {
    switch (preset) {
        case HandlingPreset::Racing:
            return "racing";
        case HandlingPreset::SemiArcade:
            return "semi-arcade";
        case HandlingPreset::Drift:
            return "drift";
    }
    return "racing";
}

bool ParseHandlingPreset(const std::string& name, HandlingPreset& out) {
    // The match is exact, case included. A preset left out of this list cannot be parsed, and out
    // keeps its value when nothing matches.
    for (HandlingPreset p : {HandlingPreset::Racing, HandlingPreset::SemiArcade, HandlingPreset::Drift}) {
        if (name == HandlingPresetName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

bool VehicleSettings::SetHandlingPreset(const std::string& name) {
    HandlingPreset p;
    if (!ParseHandlingPreset(name, p)) return false;
    handlingPreset = p;
    return true;
}

void VehicleSettings::Reset() {
    useAccelerometer = false;
    handlingPreset = HandlingPreset::Racing;
}

}  // namespace sl
