// Cost of evaluating clips each frame: a screen of animated panels, and the camera cross-fading.
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

#include <benchmark/benchmark.h>

namespace sl {

// Gives the clip's "Tint.color.a" track a target: the path's first two parts match the component
// and field names registered in Reflect, so renaming either means changing the track too.
class Tint : public Component {
    SL_COMPONENT(Tint)
public:
    Color color = Color::White();
};
SL_REGISTER(Tint)
void Tint::Reflect(ClassInfo<Tint>& c) { c.Name("Tint").Field("color", &Tint::color); }

namespace {

// `count` panels, each sliding, fading and popping a child over one looping second.
void BuildPanels(int count) {
    AnimationClip clip("Enter", 1.0f, WrapMode::Loop);
    // Tracks address their object by name, so "Title" must match the child created below. Keys at
    // 0 and 1 span the whole one-second loop.
    clip.Track("Title", "Transform.localPosition").Key(0, Vector3{-300, 0, 0}).Key(1, Vector3{0, 0, 0});
    clip.Track("Title", "Tint.color.a").Key(0, 0.0f).Key(1, 1.0f);
    clip.Track("Title", "Transform.localScale", Interpolation::Smooth)
        .Key(0, Vector3{})
        .Key(0.7f, Vector3{1.1f, 1.1f, 1.1f})
        .Key(1, Vector3::One());
    // One immutable clip serves every panel, so a larger count adds animated objects but no
    // further clip data.
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    for (int i = 0; i < count; ++i) {
        GameObject* panel = GameObject::Create("Panel");
        GameObject::Create("Title", panel)->AddComponent<Tint>();
        auto* anim = panel->AddComponent<Animation>();
        anim->AddClip("Enter", shared);
        anim->Play("Enter");
    }
}

void BM_AnimatedPanels(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine;
    BuildPanels(static_cast<int>(state.range(0)));
    // One full frame runs before timing starts, which keeps first-frame work out of the result.
    engine.Frame(1.0f / 60);
    for (auto _ : state) {
        // AfterUpdate is called directly, without Engine::Frame, so the time step is set by hand
        // here.
        Time::deltaTime = 1.0f / 60;
        AnimationSystem::Instance().AfterUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedPanels)->Arg(20)->Arg(200);

// The race camera: position, rotation and field of view cross-fading between two clips without end.
void BM_CameraCrossFade(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine;
    GameObject* cam = GameObject::Create("Main Camera");
    auto* anim = cam->AddComponent<Animation>();
    AnimationClip a = clips::CameraMove("A", {0, 2, -6}, {10, 0, 0}, {3, 1, -4}, {5, 30, 0}, 2.0f);
    a.wrapMode = WrapMode::PingPong;
    AnimationClip b = clips::CameraMove("B", {0, 3, -8}, {15, -20, 0}, {-3, 1, -4}, {5, -30, 0}, 2.0f);
    // The wrap mode has to be set before the clip is moved into the component.
    b.wrapMode = WrapMode::PingPong;
    anim->AddClip(std::move(a));
    anim->AddClip(std::move(b));
    anim->Play("A");
    int frame = 0;
    for (auto _ : state) {
        // Frame 30 fades to B, 60 to A, 90 to B. A 0.4 s fade takes 24 of the 30 frames between
        // switches, so about 6 run on one clip alone.
        if (++frame % 30 == 0) anim->CrossFade(frame % 60 == 0 ? "A" : "B", 0.4f);
        anim->Advance(1.0f / 60);
    }
}
BENCHMARK(BM_CameraCrossFade);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
