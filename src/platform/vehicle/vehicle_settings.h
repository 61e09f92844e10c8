#pragma once

#include <string>

namespace sl {

// How the street cars handle. Each preset sets tyre grip, how much the rear lets go and how strongly the
// car is kept straight:
//  - Racing: high grip on both axles, firm stability help; the car goes where it is pointed.
//  - SemiArcade: more grip still, strong stability and slide correction; forgiving for new players.
//  - Drift: the rear lets go under power and in fast turns, little stability help; slides are held
//    with throttle and counter-steer.
enum class HandlingPreset { Racing, SemiArcade, Drift };

const char* HandlingPresetName(HandlingPreset preset);  // "racing", "semi-arcade", "drift"
bool ParseHandlingPreset(const std::string& name, HandlingPreset& out);

// The vehicle package's global settings: whether the player steers by tilting the device, and the
// handling preset of every street car. Read by each car every physics step, so a change applies at once.
class VehicleSettings {
public:
    static VehicleSettings& Instance();

    bool useAccelerometer = false;
    HandlingPreset handlingPreset = HandlingPreset::Racing;

    // Operation forms, for the settings menu and the control-scheme buttons.
    void SetAccelerometerSteering(bool on) { useAccelerometer = on; }
    void SetHandlingPreset(HandlingPreset preset) { handlingPreset = preset; }
    bool SetHandlingPreset(const std::string& name);  // false (and unchanged) for an unknown name

    // Back to the start-up values (tests, a new game session).
    void Reset();
};

}  // namespace sl
