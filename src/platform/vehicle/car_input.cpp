/*
 * Merges keyboard, gamepad, on-screen buttons and device tilt into one driving state each time
 * Read is called. The on-screen buttons live in one process-wide array that SetButton writes and
 * Read polls through Held, so a press lasts until its release is reported or ReleaseAll clears it.
 * Steering falls through from buttons and keys to the stick, then to the tilt if that is enabled.
 */
#include "platform/vehicle/car_input.h"

#include "platform/input/input.h"
#include "platform/vehicle/vehicle_settings.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
bool gButtons[static_cast<int>(CarInput::Button::Count)] = {};
constexpr float kStickDeadZone = 0.12f;

// Rescales what lies beyond the zone so the output starts from 0 at its edge instead of jumping:
// with a zone of 0.12, an input of 0.56 gives 0.5 and 1 gives 1.
float DeadZone(float v, float zone) {
    if (std::fabs(v) <= zone) return 0.0f;
    return std::copysign((std::fabs(v) - zone) / (1.0f - zone), v);
}
}  // namespace

void CarInput::SetButton(Button button, bool held) { gButtons[static_cast<int>(button)] = held; }
bool CarInput::Held(Button button) { return gButtons[static_cast<int>(button)]; }
void CarInput::ReleaseAll() { std::fill(std::begin(gButtons), std::end(gButtons), false); }

CarInput::State CarInput::Read() {
    State s;
    const bool left = Held(Button::Left) || Input::GetKey(Key::Left) || Input::GetKey(Key::A) ||
                      Input::GetPadButton(PadButton::DpadLeft);
    const bool right = Held(Button::Right) || Input::GetKey(Key::Right) || Input::GetKey(Key::D) ||
                       Input::GetPadButton(PadButton::DpadRight);
    // Left and right held together cancel to 0, which lets the stick or the tilt steer.
    s.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    if (s.steer == 0) {
        const float stick = DeadZone(Input::PadConnected() ? Input::GetPadAxis(PadAxis::LeftX) : 0.0f, kStickDeadZone);
        if (stick != 0) {
            s.steer = stick;
            s.steerIsAnalog = true;
        } else if (VehicleSettings::Instance().useAccelerometer) {
            const float tilt = Input::acceleration().x;
            // Full lock comes at 0.49 g, the dead zone plus kTiltForFullLock; a tilt of 0.265 g
            // leaves 0.225 and steers 0.5.
            const float beyond = std::max(std::fabs(tilt) - kTiltDeadZone, 0.0f);
            s.steer = std::copysign(std::min(beyond / kTiltForFullLock, 1.0f), tilt);
            s.steerIsAnalog = true;
        }
    }
    const bool gas =
        Held(Button::Gas) || Input::GetKey(Key::Up) || Input::GetKey(Key::W) || Input::GetPadButton(PadButton::A);
    const bool brake =
        Held(Button::Brake) || Input::GetKey(Key::Down) || Input::GetKey(Key::S) || Input::GetPadButton(PadButton::B);
    s.throttle = gas ? 1.0f : std::clamp(Input::GetPadAxis(PadAxis::RightTrigger), 0.0f, 1.0f);
    s.brake = brake ? 1.0f : std::clamp(Input::GetPadAxis(PadAxis::LeftTrigger), 0.0f, 1.0f);
    s.handbrake = Held(Button::Handbrake) || Input::GetPadButton(PadButton::X);
    return s;
}

}  // namespace sl
