// CPU cost of the widget toolkit per frame: laying out and drawing a screen of 200 widgets of every
// kind into the overlay draw list, routing a finger over it, and the keyboard focus over its buttons.
// Aim: under 1 ms a frame.

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace sl {
namespace {

// 20 cards of 10 widgets each: panel, title, value with mark-up, progress bar (with its fill), radial
// gauge, button (with its caption), slider (with fill and thumb) counted as one each by kind.
void BuildScreen(int widgets) {
    GameObject* root = ui::MakeNode(nullptr, "Screen", ui::Fill());
    int made = 0;
    for (int i = 0; made < widgets; ++i) {
        float x = 10.0f + static_cast<float>(i % 5) * 254.0f, y = 10.0f + static_cast<float>(i / 5) * 176.0f;
        Sprite* card = ui::MakePanel(root, "Card" + std::to_string(i), ui::At(x, y, 244, 166));
        ui::MakeLabel(card, "Title", ui::At(12, 8, 220, 26), "Car " + std::to_string(i), 20)->bold = true;
        ui::MakeLabel(card, "Value", ui::At(12, 36, 220, 22),
                      "Top speed [FFCC33FF]" + std::to_string(200 + i) + "[-] km/h", 16);
        ui::MakeProgressBar(card, "Bar", ui::At(12, 64, 220, 12), 0.3f + 0.03f * static_cast<float>(i % 20));
        Sprite* gauge = ui::MakeSprite(card, "Gauge", ui::At(12, 86, 36, 36), ui::style::kAccentAlt);
        gauge->fillMethod = FillMethod::Radial360;
        gauge->fillAmount = 0.65f;
        gauge->cornerRadius = 18;
        ui::MakeButton(card, "Buy", ui::At(60, 86, 80, 36), "BUY");
        ui::MakeTextInput(card, "Name", ui::At(148, 86, 84, 36), "Name");
        ui::MakeProgressBar(card, "Slider", ui::At(12, 136, 220, 14), 0.5f, ui::style::kAccent, ui::style::kTrack,
                            true);
        made += 10;
    }
}

class UiBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        Input::Reset();
        Input::SetWindowSize(1280, 720);
        engine_ = new Engine();
        ui_ = new UiSystem();
        BuildScreen(static_cast<int>(state.range(0)));
        engine_->Frame(1 / 60.f);  // lay out text once, as the first frame of a screen would
        ui_->FillDrawList(list_);
    }
    void TearDown(benchmark::State&) override {
        delete ui_;
        delete engine_;
    }
    Engine* engine_ = nullptr;
    UiSystem* ui_ = nullptr;
    DrawList2D list_;
};

BENCHMARK_DEFINE_F(UiBench, LayoutAndDraw)(benchmark::State& state) {
    for (auto _ : state) {
        list_.Clear();
        ui_->FillDrawList(list_);
        benchmark::DoNotOptimize(list_.Indices().data());
    }
    state.counters["triangles"] = static_cast<double>(list_.Indices().size() / 3);
    state.counters["batches"] = static_cast<double>(list_.Batches().size());
}
BENCHMARK_REGISTER_F(UiBench, LayoutAndDraw)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame in which every label's text changes (a running clock, counters): layout from scratch.
BENCHMARK_DEFINE_F(UiBench, LayoutAndDrawChangingText)(benchmark::State& state) {
    auto labels = engine_->FindObjectsOfType<Label>();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (Label* l : labels)
            if (l->gameObject()->Name() == "Value")
                l->text = "Top speed [FFCC33FF]" + std::to_string(n % 1000) + "[-] km/h";
        list_.Clear();
        ui_->FillDrawList(list_);
        benchmark::DoNotOptimize(list_.Indices().data());
    }
}
BENCHMARK_REGISTER_F(UiBench, LayoutAndDrawChangingText)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(UiBench, RouteFingerDrag)(benchmark::State& state) {
    Input::PushTouch(0, TouchPhase::Began, {700, 400});
    Input::BeginFrame();
    ui_->RouteTouches();
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        Input::PushTouch(0, TouchPhase::Moved, {x, 400});
        Input::BeginFrame();
        ui_->RouteTouches();
    }
}
BENCHMARK_REGISTER_F(UiBench, RouteFingerDrag)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame's touch routing and focus with no input at all and the focus hidden: nothing to walk.
// Compare with FrameWithFocusShown, which walks the widgets.
BENCHMARK_DEFINE_F(UiBench, IdleFrame)(benchmark::State& state) {
    for (auto _ : state) {
        Input::BeginFrame();
        ui_->BeginFrame();
    }
}
BENCHMARK_REGISTER_F(UiBench, IdleFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame's touch routing and focus with the focus shown on a button: each frame checks that the
// focused button can still be reached. Compare with RouteFingerDrag for routing alone.
BENCHMARK_DEFINE_F(UiBench, FrameWithFocusShown)(benchmark::State& state) {
    for (bool down : {true, false}) {
        Input::PushKey(Key::Down, down);
        Input::BeginFrame();
        ui_->BeginFrame();
    }
    for (auto _ : state) {
        Input::BeginFrame();
        ui_->BeginFrame();
    }
    state.counters["shown"] = ui_->Focus().Shown() ? 1 : 0;
}
BENCHMARK_REGISTER_F(UiBench, FrameWithFocusShown)->Arg(200)->Unit(benchmark::kMicrosecond);

// One move of the focus to the next button (an arrow's press and release: two frames).
BENCHMARK_DEFINE_F(UiBench, FocusMove)(benchmark::State& state) {
    bool right = true;
    for (auto _ : state) {
        for (bool down : {true, false}) {
            Input::PushKey(right ? Key::Right : Key::Left, down);
            Input::BeginFrame();
            ui_->BeginFrame();
        }
        right = !right;
    }
}
BENCHMARK_REGISTER_F(UiBench, FocusMove)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
