#pragma once

namespace sl {

// Frame timing, read by game code. Written only by the engine's frame loop.
struct Time {
    static inline float deltaTime = 0.0f;  // scaled frame time; the fixed step inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;  // scaled time since start
    static inline float unscaledTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;  // scaled seconds per fixed step
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float maximumDeltaTime = 0.333f;
    static inline long frameCount = 0;
    static inline bool inFixedStep = false;
    static inline int targetFrameRate = -1;  // -1: the platform's default (vsync)

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0f;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        frameCount = 0;
        inFixedStep = false;
        targetFrameRate = -1;
    }
};

}  // namespace sl
