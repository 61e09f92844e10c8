#pragma once

#include <string>
#include <vector>

namespace sl {

class DrawList2D;

// The developer's read-out over the game (F3): frames per second, where the frame's time went
// (logic, physics, render), the number of objects and the active scene. Off until toggled.
class DebugOverlay {
public:
    bool visible = false;

    void Toggle() { visible = !visible; }
    // Takes this frame's figures: real frame time in seconds and the engine's frame statistics.
    void Sample(float unscaledDt);
    // The lines as shown.
    std::vector<std::string> Lines() const;
    float FramesPerSecond() const { return fps_; }
    // Draws on top of whatever is in the list when visible.
    void Fill(DrawList2D& list) const;

private:
    float fps_ = 0;
    float fpsWindow_ = 0;
    int fpsFrames_ = 0;
    double logicMs_ = 0, physicsMs_ = 0, renderMs_ = 0, frameMs_ = 0, cpuMs_ = 0;
};

}  // namespace sl
