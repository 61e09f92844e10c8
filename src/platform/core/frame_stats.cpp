#include "platform/core/frame_stats.h"

#include <ctime>

namespace sl {

double FrameStats::ThreadCpuMs() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
        return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
#endif
    // No per-thread clock: the process's CPU time, which also counts the background threads.
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

void FrameStats::AddPresent(double wallMs, double cpuMsSpent) {
    presentMs = wallMs;
    renderMs += wallMs;
    frameMs += wallMs;
    cpuMs += cpuMsSpent;
}

}  // namespace sl
