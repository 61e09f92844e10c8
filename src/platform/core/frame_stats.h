#pragma once

namespace sl {

// Where the last frame's time went, in milliseconds of CPU time, for the debug overlay and benchmarks.
struct FrameStats {
    static inline double logicMs = 0;    // handlers and sequences
    static inline double physicsMs = 0;  // the physics steps and trigger events
    static inline double renderMs = 0;   // the render hooks
    static inline double frameMs = 0;    // the whole frame
};

}  // namespace sl
