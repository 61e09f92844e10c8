/*
 * Pins down the order in which the engine calls components, resumes sequences, destroys objects
 * and runs fixed steps. Probe appends each callback to gEvents under its id, and the tests advance
 * the engine by hand and compare that record.
 */
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

// Shared by all probes, so entries show order across objects; SetUp empties it for each test.
std::vector<std::string> gEvents;

class Probe : public Component {
    SL_COMPONENT(Probe)
public:
    std::string id;
    int hits = 0;
    void Awake() override { gEvents.push_back(id + ".Awake"); }
    void OnEnable() override { gEvents.push_back(id + ".OnEnable"); }
    void Start() override { gEvents.push_back(id + ".Start"); }
    void Update() override { gEvents.push_back(id + ".Update"); }
    void OnDisable() override { gEvents.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(id + ".OnDestroy"); }
    void Hit(int n) { hits += n; }
    Sequence Steps() {
        gEvents.push_back(id + ".s0");
        co_await Wait(0.02f);
        gEvents.push_back(id + ".s1");
        co_await Wait(1.0f);
        gEvents.push_back(id + ".s2");
    }
};
SL_REGISTER(Probe)
void Probe::Reflect(ClassInfo<Probe>& c) {
    // SendMessage finds Hit and Steps by these names, so a method left out here could not be
    // reached by message.
    c.Name("Probe").Field("hits", &Probe::hits).Message("Hit", &Probe::Hit).Message("Steps", &Probe::Steps);
}

struct CoreSmoke : ::testing::Test {
    void SetUp() override { gEvents.clear(); }
    Engine engine;
};

TEST_F(CoreSmoke, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    p->id = "p";
    EXPECT_TRUE(gEvents.empty());
    o->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(gEvents.back(), "p.Update");
}

TEST_F(CoreSmoke, SequenceWaitsAndMessages) {
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    p->id = "p";
    // Drops what adding the probe to an active object recorded, so the exact comparison below sees
    // just the sequence's own events.
    gEvents.clear();
    o->SendMessage("Steps");
    // The sequence runs up to its first co_await inside SendMessage, before any frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"p.s0"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(gEvents.back(), "p.s1");
    o->SendMessage("Hit", 3);
    EXPECT_EQ(p->hits, 3);
    // A Ref tests false once its object is gone, whereas the raw `p` would dangle.
    Ref<Probe> ref = p;
    Destroy(o);
    EXPECT_TRUE(ref);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(ref);
    // The sequence was still in its one-second wait; it ends with its object.
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

TEST_F(CoreSmoke, FixedStepsFollowTimeScale) {
    struct Counter : Component {
        const TypeInfo& Type() const override { return Component::StaticType(); }
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    // 60 frames make one second and 50 steps, so a step is 0.02 s. At half time scale the same
    // frames cover 0.5 s, giving 25.
    EXPECT_EQ(c->n, 50);
    Time::timeScale = 0.5f;
    c->n = 0;
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(c->n, 25);
}

}  // namespace
}  // namespace sl
