#pragma once

namespace sl {

// Where the last frame's time went, in milliseconds, for the debug overlay and benchmarks. The split
// is wall-clock time; cpuMs is what the main thread itself spent, so the gap between frameMs and
// cpuMs is time spent waiting (for the driver, the rasteriser or the disk).
struct FrameStats {
    static inline double logicMs = 0;    // handlers and sequences
    static inline double physicsMs = 0;  // the physics steps and trigger events
    static inline double renderMs = 0;   // the render hooks and the present (the swap and the wait it makes)
    static inline double presentMs = 0;  // the present alone
    static inline double frameMs = 0;    // the whole frame, present included
    static inline double cpuMs = 0;      // the main thread's CPU time over the whole frame

    // The CPU time this thread has used so far, in milliseconds.
    static double ThreadCpuMs();
    // Adds a present that followed the frame just measured.
    static void AddPresent(double wallMs, double cpuMsSpent);
};

}  // namespace sl
