/*
 * Collects the engine's frame timings and draws them as a panel with a stacked bar and four lines
 * of text. Sample is meant to be fed each frame and stores the figures; Lines and Fill only read
 * them, so drawing changes nothing. The millisecond values are those of the latest sample, while
 * the frame rate is an average over a window.
 */
#include "platform/ui/debug_overlay.h"

#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/style.h"
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cstdio>

namespace sl {
namespace {
constexpr float kRefreshSeconds = 0.5f;  // frames per second over this window, so it can be read
constexpr UiRect kPanel{12, 12, 420, 132};
constexpr float kBudgetMs = 1000.0f / 30.0f;  // the bar's full width
// Lines repeats these three colours as hex tags (0.3 is 4C, 0.75 is BF), so change both together
// to keep text and bar matched.
constexpr Color kLogic{0.3f, 0.75f, 1.0f, 1};
constexpr Color kPhysics{1.0f, 0.75f, 0.2f, 1};
constexpr Color kRender{0.45f, 0.95f, 0.45f, 1};

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    // Longer text is cut at 127 characters by snprintf, not overrun.
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}
}  // namespace

void DebugOverlay::Sample(float dt) {
    logicMs_ = FrameStats::logicMs;
    physicsMs_ = FrameStats::physicsMs;
    renderMs_ = FrameStats::renderMs;
    frameMs_ = FrameStats::frameMs;
    cpuMs_ = FrameStats::cpuMs;
    fpsWindow_ += dt;
    ++fpsFrames_;
    // The test for 0 gives a figure on the first sample instead of after half a second. From then
    // on 30 frames in 0.5 seconds read as 60.
    if (fpsWindow_ >= kRefreshSeconds || fps_ == 0) {
        fps_ = fpsWindow_ > 0 ? static_cast<float>(fpsFrames_) / fpsWindow_ : 0;
        fpsWindow_ = 0;
        fpsFrames_ = 0;
    }
}

std::vector<std::string> DebugOverlay::Lines() const {
    Engine* e = Engine::CurrentOrNull();
    std::string scene = e ? e->ActiveSceneName() : "";
    auto objects = e ? static_cast<double>(e->ObjectCount()) : 0.0;
    return {
        Format("%.1f FPS   frame %.2f ms wall, %.2f ms CPU", fps_, frameMs_, cpuMs_),
        "[4CBFFFFF]" + Format("logic %.2f ms", logicMs_) + "[-]  [FFBF33FF]" + Format("physics %.2f ms", physicsMs_) +
            "[-]  [73F273FF]" + Format("render %.2f ms", renderMs_) + "[-]",
        Format("objects %.0f", objects),
        "scene " + (scene.empty() ? std::string("(none)") : scene),
    };
}

void DebugOverlay::Fill(DrawList2D& list) const {
    if (!visible) return;
    RectTransform::Layout canvas = RectTransform::CanvasLayout();
    Painter paint(list, canvas);
    paint.Fan(shape::RoundedRect(kPanel, 8, 4), {0.02f, 0.02f, 0.03f, 0.82f}, kPanel);

    // The frame split as a stacked bar against a 30 FPS budget.
    UiRect bar{kPanel.x + 12, kPanel.y + 108, kPanel.width - 24, 10};
    paint.Fan(shape::RoundedRect(bar, 0, 1), {1, 1, 1, 0.12f}, bar);
    float x = bar.x;
    for (auto [ms, color] :
         {std::pair{logicMs_, kLogic}, std::pair{physicsMs_, kPhysics}, std::pair{renderMs_, kRender}}) {
        // The bar is 396 wide, so 10 ms takes 10 / 33.3 * 396, about 119. The cap at the space
        // left stops a slow frame at the bar's right edge.
        float w = std::min(bar.xMax() - x, static_cast<float>(ms / kBudgetMs) * bar.width);
        if (w <= 0) continue;
        UiRect part{x, bar.y, w, bar.height};
        paint.Fan(shape::RoundedRect(part, 0, 1), color, part);
        x += w;
    }

    // Without a font the panel and the bar are still shown, as they need no glyphs.
    if (!Fonts::Available()) return;
    TextStyle st;
    st.fontSize = 15;
    st.alignment = TextAlign::TopLeft;
    st.wrap = false;
    st.pixelScale = Input::CanvasScale();
    float y = kPanel.y + 10;
    for (const std::string& line : Lines()) {
        TextLayout l = LayoutText(line, {kPanel.x + 12, y, kPanel.width - 24, 22}, st);
        paint.Glyphs(l.glyphs, {0, 0}, ui::style::kText, false, Fonts::Atlas());
        // The four lines start at 22, 45, 68 and 91 and the last ends at 113, just above the bar
        // at 120; a fifth would run into it.
        y += 23;
    }
}

}  // namespace sl
