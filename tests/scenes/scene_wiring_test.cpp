// Every scene the game registers, built as the game builds it, with no button, bar, field or Back
// action bound to an operation that nothing answers.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/layout.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds a scene in a fresh engine and lists every wiring fault: those reported as the scene wired
// its widgets, and the bindings that dangle once it has run a few frames.
std::vector<std::string> WiringFaults(const std::function<void(Engine&)>& build) {
    std::vector<std::string> faults;
    auto previous = ui::SetWiringFaultHandler([&](const std::string& f) { faults.push_back(f); });
    {
        test::GameHarness run({.physics = true});
        Engine& engine = *run.engine;
        build(engine);
        run.Step(5);
        auto sweep = [&](const std::string& what, const UiEvent& event) {
            for (const std::string& d : event.DanglingBindings()) faults.push_back(what + ": " + d);
        };
        for (GameObject* o : engine.Objects()) {
            for (Button* b : o->GetComponents<Button>()) {
                sweep(o->Name() + " onClick", b->onClick);
                sweep(o->Name() + " onPress", b->onPress);
                sweep(o->Name() + " onRelease", b->onRelease);
            }
            for (ProgressBar* b : o->GetComponents<ProgressBar>()) sweep(o->Name() + " onChange", b->onChange);
            for (TextInput* t : o->GetComponents<TextInput>()) {
                sweep(o->Name() + " onChange", t->onChange);
                sweep(o->Name() + " onSubmit", t->onSubmit);
            }
            for (BackAction* a : o->GetComponents<BackAction>()) sweep(o->Name() + " onBack", a->onBack);
        }
    }
    ui::SetWiringFaultHandler(previous);
    return faults;
}

TEST(SceneWiring, EveryRegisteredSceneIsWiredToOperationsThatExist) {
    std::vector<std::string> names = SceneRegistry::Names();
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        std::vector<std::string> faults = WiringFaults([&](Engine& e) { ASSERT_TRUE(e.LoadSceneNow(name)); });
        EXPECT_TRUE(faults.empty()) << "scene \"" << name << "\":\n" << ::testing::PrintToString(faults);
    }
}

TEST(SceneWiring, ABrokenWiringIsFound) {
    // The same check over a screen with one operation misspelt and one whose object goes away.
    std::vector<std::string> faults = WiringFaults([](Engine& e) {
        e.BuildBatch([] {
            GameObject* screen = ui::MakeNode(nullptr, "Screen", ui::Fill());
            Button* back = ui::MakeButton(screen, "Back", ui::At(0, 0, 100, 50), "BACK");
            back->AddOnClick(back->gameObject(), "Clik");
            GameObject* gone = GameObject::Create("Gone");
            ui::SetBackButton(back)->AddOnBack(gone, "Click");
            Destroy(gone);
        });
    });
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "wiring: button \"Back\" is bound to \"Clik\" on \"Back\", which has no such operation",
                          "wiring: the back action on \"Back\" is bound to \"Click\" on \"Gone\", which has no such "
                          "operation",
                          "Back onClick: Clik on \"Back\"", "Back onBack: Click on a gone object"}));
}

}  // namespace
}  // namespace sl
