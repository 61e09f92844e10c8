#pragma once

namespace sl {

// The player's driving input, from every source at once: the keyboard (arrows or WASD), a gamepad
// (left stick, triggers), the race HUD's on-screen buttons and, when the settings ask for it, the tilt
// of the device. Analog sources are read as they are; the keys and buttons give full deflection and the
// car ramps its steering towards them.
class CarInput {
public:
    enum class Button { Left, Right, Gas, Brake, Handbrake, Count };

    // The HUD's buttons report presses and releases here.
    static void SetButton(Button button, bool held);
    static bool Held(Button button);
    static void ReleaseAll();

    struct State {
        float steer = 0;             // -1 left .. 1 right
        bool steerIsAnalog = false;  // from the tilt or a stick: applied without the button ramp
        float throttle = 0;          // 0..1
        float brake = 0;             // 0..1 (also reverse once stopped)
        bool handbrake = false;
    };
    static State Read();

    // Tilt in g that gives full steering, and the dead zone around level.
    static constexpr float kTiltForFullLock = 0.45f;
    static constexpr float kTiltDeadZone = 0.04f;
};

}  // namespace sl
