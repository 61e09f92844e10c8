/*
 * These tests pin down the order in which the engine calls component handlers as objects are
 * created, activated, moved, destroyed and carried across scene switches. Probes append
 * "id.Handler" to one shared event list, and a test acts, runs frames with Frame, then compares
 * what Take or EventsWith returns. A probe's hook lets a test act from inside a handler, which is
 * how the reentrant cases are built. Scenes are built by functions registered under a name at
 * namespace scope, and a few globals carry objects from those builders to the tests.
 */
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include "probe.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

using testing::Events;
using testing::EventsWith;
using testing::MakeProbe;
using testing::Probe;
using Ev = std::vector<std::string>;

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        Log::ClearSink();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
    // The events since the last call.
    Ev Take() {
        // A moved-from vector holds an unspecified value, so the clear is what guarantees that the
        // next events start from an empty list.
        Ev e = std::move(Events());
        Events().clear();
        return e;
    }
    Engine engine;
};

TEST_F(ObjectModel, AwakeWaitsForTheFirstActivationAndPrecedesOnEnable) {
    struct Case {
        const char* how;
        bool viaParent;
        bool disabled;
        Ev onActivation;
    };
    const Case cases[] = {
        {"object inactive", false, false, {"p.Awake", "p.OnEnable"}},
        {"parent inactive", true, false, {"p.Awake", "p.OnEnable"}},
        {"object inactive, component disabled", false, true, {"p.Awake"}},
        {"parent inactive, component disabled", true, true, {"p.Awake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* holder = GameObject::Create("holder");
        GameObject* o = GameObject::Create("p", c.viaParent ? holder : nullptr);
        // This is the object whose own flag is flipped: the probe's object, or its parent, in
        // which case the probe is inactive only by inheritance. Both ways must give the same
        // events.
        GameObject* switched = c.viaParent ? holder : o;
        switched->SetActive(false);
        auto* p = o->AddComponent<Probe>("p");
        // The enabled flag is set while the object is still inactive. A disabled component
        // therefore gets Awake on activation but no OnEnable.
        p->SetEnabled(!c.disabled);
        Frame(2);
        EXPECT_EQ(Take(), Ev{});
        switched->SetActive(true);
        EXPECT_EQ(Take(), c.onActivation);
        switched->SetActive(false);
        switched->SetActive(true);
        // Take emptied the list after the first activation, so this looks only at the second off
        // and on.
        EXPECT_TRUE(EventsWith("Awake").empty()) << "Awake runs once";
        // When the case goes through the parent, o is a child of holder and is marked twice, which
        // is allowed. The frame then frees the objects, and the last Take discards their closing
        // events so the next case starts from an empty list.
        Destroy(holder);
        Destroy(o);
        Frame();
        Take();
    }
}

TEST_F(ObjectModel, OnEnableAndOnDisableFollowEveryActivationChange) {
    GameObject* grand = GameObject::Create("grand");
    GameObject* parent = GameObject::Create("parent", grand);
    Probe* c = MakeProbe("c", parent);
    GameObject* child = c->gameObject();
    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    Take();
    struct Step {
        const char* what;
        std::function<void()> act;
        Ev events;
    };
    // The steps build on each other, so their order matters. After "grandparent off" the probe is
    // already inactive, so switching the parent off adds nothing. Switching the grandparent on
    // adds nothing either, because the parent is still off, and OnEnable comes only when the last
    // blocking flag clears. The same holds for the component's own flag: toggling the grandparent
    // while it is disabled is silent.
    const Step steps[] = {
        {"grandparent off", [&] { grand->SetActive(false); }, {"c.OnDisable"}},
        {"parent off under an inactive grandparent", [&] { parent->SetActive(false); }, {}},
        {"grandparent on, parent still off", [&] { grand->SetActive(true); }, {}},
        {"parent on", [&] { parent->SetActive(true); }, {"c.OnEnable"}},
        {"component disabled", [&] { c->SetEnabled(false); }, {"c.OnDisable"}},
        {"grandparent off and on while disabled",
         [&] {
             grand->SetActive(false);
             grand->SetActive(true);
         },
         {}},
        {"component enabled", [&] { c->SetEnabled(true); }, {"c.OnEnable"}},
        {"enabled again: no change", [&] { c->SetEnabled(true); }, {}},
        {"object off", [&] { child->SetActive(false); }, {"c.OnDisable"}},
        {"object on", [&] { child->SetActive(true); }, {"c.OnEnable"}},
        {"moved under an inactive object", [&] { child->transform()->SetParent(shelf->transform()); }, {"c.OnDisable"}},
        {"moved back", [&] { child->transform()->SetParent(parent->transform()); }, {"c.OnEnable"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Take(), s.events);
    }
}

TEST_F(ObjectModel, StartRunsOnceBeforeTheFirstUpdateAndOnlyWhileEnabled) {
    Probe* p = MakeProbe("p");
    // The probe is disabled before its first frame, so Start is still pending when it is enabled
    // again below.
    p->SetEnabled(false);
    Frame(3);
    EXPECT_TRUE(EventsWith("Start").empty());
    EXPECT_TRUE(EventsWith("Update").empty());
    p->SetEnabled(true);
    Take();
    Frame();
    EXPECT_EQ(EventsWith("p.Start"), Ev{"p.Start"});
    Ev order;
    for (const auto& e : Events())
        if (e == "p.Start" || e == "p.Update" || e == "p.FixedUpdate") order.push_back(e);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "p.Start") << "Start precedes every other per-frame handler";
    p->SetEnabled(false);
    p->SetEnabled(true);
    Frame(2);
    // The list has not been emptied since the probe was enabled, so this count covers the first
    // frame, the off and on, and two more frames.
    EXPECT_EQ(EventsWith("p.Start").size(), 1u);
}

TEST_F(ObjectModel, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    Probe* host = MakeProbe("host");
    Frame();
    host->hook = [](Probe& self, const std::string& h) {
        if (h == "Update") {
            // Clearing the hook first limits this to one added component, as the hook would
            // otherwise fire again on the next Update.
            self.hook = nullptr;
            self.gameObject()->AddComponent<Probe>("late");
        }
    };
    Take();
    Frame();
    // Awake and OnEnable run within AddComponent, but the new component gets no Start, Update or
    // LateUpdate in the frame that added it.
    EXPECT_EQ(EventsWith("late."), (Ev{"late.Awake", "late.OnEnable"}));
    Take();
    Frame();
    Ev late = EventsWith("late.");
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(late[0], "late.Start");
    // The fragment does not match "late.LateUpdate", so this counts plain updates: the component's
    // first Update comes in the same frame as its Start.
    EXPECT_EQ(EventsWith("late.Update").size(), 1u);
}

// B is a child of A and carries two components, while C is a separate root. The order of creation
// is thus A, B1, B2, C, which the test expects from each phase.
void BuildOrderScene() {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>("A");
    GameObject* b = GameObject::Create("B", a);
    b->AddComponent<Probe>("B1");
    b->AddComponent<Probe>("B2");
    GameObject::Create("C")->AddComponent<Probe>("C");
}
SceneRegistrar gOrderScene("ModelOrder", &BuildOrderScene);

TEST_F(ObjectModel, SceneLoadAwakesAndEnablesEverythingInCreationOrderBeforeAnyStart) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelOrder"));
    // Awake and OnEnable come in pairs per component, rather than as one pass of Awake followed by
    // one of OnEnable. No Start appears until a frame runs.
    EXPECT_EQ(Take(), (Ev{"A.Awake", "A.OnEnable", "B1.Awake", "B1.OnEnable", "B2.Awake", "B2.OnEnable", "C.Awake",
                          "C.OnEnable"}));
    Frame();
    EXPECT_EQ(EventsWith("Start"), (Ev{"A.Start", "B1.Start", "B2.Start", "C.Start"}));
    // The fragment "Update" matches LateUpdate and FixedUpdate too. The list therefore also states
    // that all updates finish before the first LateUpdate, and that no fixed step falls in this
    // frame.
    EXPECT_EQ(EventsWith("Update"), (Ev{"A.Update", "B1.Update", "B2.Update", "C.Update", "A.LateUpdate",
                                        "B1.LateUpdate", "B2.LateUpdate", "C.LateUpdate"}));
}

TEST_F(ObjectModel, HandlersFollowCreationOrderNotTheHierarchy) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B1");
    b->gameObject()->AddComponent<Probe>("B2");
    // A now sits below B's object in the hierarchy. An order taken from walking the tree would put
    // A last, but it must stay first because it was created first.
    a->transform()->SetParent(b->transform());
    Frame();
    Take();
    Frame();
    Ev updates;
    for (const auto& e : Events())
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, (Ev{"A.Update", "B1.Update", "B2.Update"}));
}

// A subclass written without SL_COMPONENT still gets every handler it overrides.
struct LoudProbe : Probe {
    using Probe::Probe;
    // This writes to the list directly instead of going through Note, so the hook does not run.
    // The distinct name shows that the override was called and not Probe's own Update.
    void Update() override { Events().push_back(id + ".LoudUpdate"); }
};

TEST_F(ObjectModel, ComponentsAddedLaterRunInTheirObjectsPlace) {
    Probe* a = MakeProbe("A1");
    Probe* b = MakeProbe("B");
    Frame();
    // A2 and B2 are added after both objects have already run a frame. A2 must run right after A1
    // and before B, not at the end where its time of creation would put it.
    a->gameObject()->AddComponent<Probe>("A2");
    b->gameObject()->AddComponent<LoudProbe>("B2");
    MakeProbe("C");
    Frame();
    Take();
    Frame();
    Ev updates;
    // Both ".Update" and ".LoudUpdate" have to pass this filter, so it excludes the other two
    // phases by name instead of matching ".Update".
    for (const auto& e : Events())
        if (e.ends_with("Update") && !e.ends_with("LateUpdate") && !e.ends_with("FixedUpdate")) updates.push_back(e);
    EXPECT_EQ(updates, (Ev{"A1.Update", "A2.Update", "B.Update", "B2.LoudUpdate", "C.Update"}));
    // Removing one keeps the others in place.
    Destroy(a->gameObject()->GetComponents<Probe>()[1]);
    Frame();
    Take();
    Frame();
    EXPECT_EQ(EventsWith("A2."), Ev{});
    EXPECT_EQ(EventsWith(".Update").front(), "A1.Update");
}

TEST_F(ObjectModel, DeactivatingItselfInOnEnableStopsTheActivation) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* x = o->AddComponent<Probe>("x");
    o->AddComponent<Probe>("y");
    x->hook = [o](Probe&, const std::string& h) {
        // x comes before y on the same object, so this switches the object off while y is still
        // waiting for its turn in the activation.
        if (h == "OnEnable") o->SetActive(false);
    };
    o->SetActive(true);
    // OnDisable answers the OnEnable that x already had. y gets nothing at all, because the
    // interrupted activation does not carry on to it.
    EXPECT_EQ(Take(), (Ev{"x.Awake", "x.OnEnable", "x.OnDisable"}));
    EXPECT_FALSE(o->ActiveInHierarchy());
    x->hook = nullptr;
    o->SetActive(true);
    // x had its Awake in the first attempt and does not get another, while y's Awake was still
    // owed and comes now.
    EXPECT_EQ(Take(), (Ev{"x.OnEnable", "y.Awake", "y.OnEnable"}));
}

TEST_F(ObjectModel, ReactivatingInsideOnDisableLeavesEveryComponentEnabled) {
    Probe* x = MakeProbe("x");
    GameObject* o = x->gameObject();
    o->AddComponent<Probe>("y");
    GameObject* child = GameObject::Create("c", o);
    child->AddComponent<Probe>("c");
    Take();
    x->hook = [o](Probe& self, const std::string& h) {
        if (h == "OnDisable") {
            // The hook works once, so the later deactivation in this test can run through
            // undisturbed.
            self.hook = nullptr;
            o->SetActive(true);
        }
    };
    o->SetActive(false);
    // The object is active again before y and c are reached. They never get OnDisable, and so must
    // not get a second OnEnable either.
    EXPECT_EQ(Take(), (Ev{"x.OnDisable", "x.OnEnable"}));
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveInHierarchy());
    // A full deactivation reveals what state the components were left in: one enabled twice or
    // left disabled would show a surplus or missing OnDisable here.
    o->SetActive(false);
    EXPECT_EQ(Take(), (Ev{"x.OnDisable", "y.OnDisable", "c.OnDisable"})) << "each enabled once, disabled once";
}

TEST_F(ObjectModel, ActivatingAChildInsideAwakeRunsItsHandlersInsideTheCall) {
    GameObject* p = GameObject::Create("p");
    p->SetActive(false);
    auto* probe = p->AddComponent<Probe>("p");
    GameObject* c = GameObject::Create("c", p);
    c->SetActive(false);
    c->AddComponent<Probe>("c");
    probe->hook = [c](Probe&, const std::string& h) {
        if (h == "Awake") c->SetActive(true);
    };
    p->SetActive(true);
    // The child's handlers nest inside the parent's Awake, so c is enabled before p. When the
    // activation of p goes on to its children, c must not be enabled a second time.
    EXPECT_EQ(Take(), (Ev{"p.Awake", "c.Awake", "c.OnEnable", "p.OnEnable"}));
}

TEST_F(ObjectModel, DestroyHappensAtTheEndOfTheFrameChildrenFirst) {
    Probe* p = MakeProbe("P");
    Probe* c = MakeProbe("C", p->gameObject());
    Frame();
    // A Ref tests false once its object has been freed, so it can be checked after the frame, when
    // a raw pointer would dangle.
    Ref<GameObject> parentRef = p->gameObject();
    Ref<Probe> childProbe = c;
    Take();
    Destroy(p->gameObject());
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parentRef->IsDestroying());
    EXPECT_EQ(Take(), Ev{});
    Frame();
    // The frame's ordinary handlers come first in the list, so only the last four entries are
    // compared: two closing handlers for each of the two probes.
    Ev tail(Events().end() - 4, Events().end());
    EXPECT_EQ(tail, (Ev{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(EventsWith("P.Update").size(), 1u) << "a destroyed object still runs the rest of its frame";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(ObjectModel, DestroyEdgeCases) {
    // Twice: handlers once.
    Probe* twice = MakeProbe("twice");
    Destroy(twice->gameObject());
    Destroy(twice->gameObject());
    Frame();
    EXPECT_EQ(EventsWith("twice.OnDestroy").size(), 1u);

    // A component alone: the object and its other components stay.
    GameObject* o = GameObject::Create("o");
    auto* gone = o->AddComponent<Probe>("gone");
    o->AddComponent<Probe>("kept");
    Ref<Probe> goneRef = gone;
    Destroy(gone);
    // The component is still in memory until the frame ends, but GetComponent already passes over
    // it and returns the next match.
    EXPECT_EQ(o->GetComponent<Probe>()->id, "kept") << "a destroying component is no longer looked up";
    Frame();
    EXPECT_FALSE(goneRef);
    ASSERT_EQ(o->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(EventsWith("gone.OnDestroy").size(), 1u);

    // Destroyed from another object's OnDestroy: gone in the same end of frame.
    Probe* first = MakeProbe("first");
    Ref<GameObject> second = GameObject::Create("second");
    first->hook = [&](Probe&, const std::string& h) {
        // This marks an object while the destruction at the end of the frame is already under way.
        // That pass has to pick up late additions instead of leaving them for the next frame.
        if (h == "OnDestroy") Destroy(second.Get());
    };
    Destroy(first->gameObject());
    Frame();
    EXPECT_FALSE(second);

    // Never activated: no handlers, still freed.
    GameObject* dormant = GameObject::Create("dormant");
    dormant->SetActive(false);
    dormant->AddComponent<Probe>("dormant");
    Ref<GameObject> dormantRef = dormant;
    Destroy(dormant);
    Frame();
    EXPECT_FALSE(dormantRef);
    // A component that never had Awake gets no OnDisable or OnDestroy either.
    EXPECT_TRUE(EventsWith("dormant.").empty());

    // The transform cannot go on its own.
    GameObject* t = GameObject::Create("t");
    Destroy(t->transform());
    Frame();
    // The request is refused with a log line, and the object keeps its transform after the frame
    // in which a destruction would have taken effect.
    EXPECT_NE(t->transform(), nullptr);
    EXPECT_TRUE(Log::Contains("a Transform cannot be destroyed on its own"));
}

TEST_F(ObjectModel, ObjectsMadeByDestroyHandlersGoWithTheirParent) {
    Probe* p = MakeProbe("p");
    Ref<GameObject> spawned;
    Ref<Probe> late;
    p->hook = [&](Probe& self, const std::string& h) {
        if (h == "OnDestroy") {
            // The parent is already being torn down here, so both the child and the component
            // arrive after its destruction has begun. Neither may outlive it, and the count of
            // zero objects below confirms that.
            spawned = GameObject::Create("debris", self.gameObject());
            late = self.gameObject()->AddComponent<Probe>("late");
        }
    };
    Destroy(p->gameObject());
    Frame();
    EXPECT_FALSE(spawned) << "a child made while its parent is destroyed goes with it";
    EXPECT_FALSE(late);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    Frame(2);  // the dispatch lists hold nothing of them (ASan would see it)
    EXPECT_TRUE(EventsWith("late.Update").empty());
}

TEST_F(ObjectModel, ADestroyedObjectTakesNoNewComponentsOrChildren) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelStart"));
    GameObject* old = Find("Scenery");  // gone after the switch, freed at the end of the next frame
    ASSERT_TRUE(engine.LoadSceneNow("ModelNext"));
    // The old pointer is usable only until the next Frame ends, so both attempts come before it.
    // Adding a component gives back nothing that a Ref accepts as alive.
    Ref<Probe> ghost = old->AddComponent<Probe>("ghost");
    // The object is still created, but as a root. It has to survive the frames below, which free
    // the parent it asked for.
    GameObject* orphan = GameObject::Create("orphan", old);
    EXPECT_FALSE(ghost);
    EXPECT_EQ(orphan->Parent(), nullptr);
    EXPECT_TRUE(Log::Contains("\"orphan\" cannot go under \"Scenery\", which is destroyed"));
    Ref<GameObject> orphanRef = orphan;
    Frame(2);
    EXPECT_TRUE(EventsWith("ghost.").empty());
    EXPECT_TRUE(orphanRef);
}

TEST_F(ObjectModel, LookUpsSkipInactiveAndDestroyingObjects) {
    GameObject* a = GameObject::Create("car");
    a->SetTag("Player");
    GameObject* b = GameObject::Create("car");
    b->SetTag("Player");
    GameObject* c = GameObject::Create("car");
    c->SetTag("Player");
    a->SetActive(false);
    // Three objects share the name and the tag. The first is inactive, so the search goes on to b;
    // once b is marked for destruction, c is found without waiting for the frame to end.
    EXPECT_EQ(Find("car"), b);
    EXPECT_EQ(FindWithTag("Player"), b);
    EXPECT_EQ(FindAllWithTag("Player"), (std::vector<GameObject*>{b, c}));
    Destroy(b);
    EXPECT_EQ(Find("car"), c);
    EXPECT_EQ(FindAllWithTag("Player"), (std::vector<GameObject*>{c}));
    EXPECT_EQ(Find("nobody"), nullptr);

    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    leaf->AddComponent<Probe>("leaf");
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("mid/nope"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->id, "leaf");
    mid->SetActive(false);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform()) << "paths reach inactive objects";
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    // Passing true makes the search include inactive objects.
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(ObjectModel, SendMessageReachesDisabledComponentsButNeverAnInactiveObject) {
    Probe* p = MakeProbe("p");
    p->SetEnabled(false);
    EXPECT_TRUE(p->gameObject()->SendMessage("Ping"));
    // Being disabled keeps a component from frame updates, but not from messages.
    EXPECT_EQ(p->received, 1);

    Probe* q = MakeProbe("q");
    q->gameObject()->SetActive(false);
    EXPECT_FALSE(q->gameObject()->SendMessage("Ping"));
    Probe* child = MakeProbe("child", q->gameObject());
    q->gameObject()->SetActive(true);
    // The parent reached here is q's object, which had just been switched on again. The child's
    // own flag stays on, so it is inactive only through its parent, and that is enough to block
    // the message.
    child->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->SendMessage("Ping"));
    EXPECT_EQ(q->received + child->received, 0);

    EXPECT_FALSE(p->gameObject()->SendMessage("NoSuchMessage"));
    EXPECT_TRUE(Log::Contains("message \"NoSuchMessage\" has no receiver on p"));
}

TEST_F(ObjectModel, SendMessageCarriesOneArgumentOfEachKind) {
    Probe* p = MakeProbe("p");
    GameObject* other = GameObject::Create("other");
    struct Case {
        const char* message;
        Value arg;
    };
    const Case cases[] = {
        {"TakeInt", 7}, {"TakeFloat", 2.5f}, {"TakeBool", true}, {"TakeString", "Gold"}, {"TakeObject", other}};
    // A component passed as the argument stands for its object.
    Probe* onOther = other->AddComponent<Probe>("onOther");
    p->gameObject()->SendMessage("TakeObject", onOther);
    EXPECT_EQ(p->lastArg.AsObject(), other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The count is set back for each case, so that exactly one delivery is checked every time.
        p->received = 0;
        p->gameObject()->SendMessage(c.message, c.arg);
        EXPECT_EQ(p->received, 1);
        EXPECT_TRUE(p->lastArg.Equals(c.arg)) << p->lastArg.ToString();
    }
    p->received = 0;
    p->gameObject()->SendMessage("TakeInt", "seven");
    // An argument of the wrong type means the handler is not called at all, rather than called
    // with a converted or default value.
    EXPECT_EQ(p->received, 0);
    EXPECT_TRUE(Log::Contains("message \"TakeInt\": argument \"seven\" (string) does not fit its parameter"));
}

TEST_F(ObjectModel, ExceptionsStopAtTheHandlerBoundary) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    b->gameObject()->AddComponent<Probe>("b2");
    a->hook = [](Probe&, const std::string& h) {
        if (h == "Update") throw std::runtime_error("flat tyre");
    };
    b->hook = [](Probe&, const std::string& h) {
        // An int is not derived from std::exception, so this needs a catch-all at the boundary and
        // has no text to log.
        if (h == "LateUpdate") throw 42;
    };
    Frame();
    EXPECT_EQ(EventsWith("b.Update").size(), 1u);
    // b2 follows b on the same object, so a throw must not cut short the remaining components of
    // that object or of the phase.
    EXPECT_EQ(EventsWith("b2.LateUpdate").size(), 1u);
    EXPECT_TRUE(Log::Contains("Update of Probe on a threw: flat tyre"));
    EXPECT_TRUE(Log::Contains("LateUpdate of Probe on b threw an unknown exception"));

    // The result tells whether a receiver was found, not whether it succeeded, so it is true even
    // though the handler throws.
    EXPECT_TRUE(b->gameObject()->SendMessage("Explode"));
    EXPECT_TRUE(Log::Contains("message \"Explode\" on b threw: boom"));
}

GameObject* gKeeper = nullptr;
Ref<GameObject> gOldScenery;
// It starts out true, so the check fails if the new scene's builder never runs.
bool gOldSceneryVisibleToNewScene = true;
// The builder overwrites the globals on each load. gKeeper is a raw pointer and is valid only
// while the object from the latest load exists, so a test has to load this scene before using it.
SceneRegistrar gStartScene("ModelStart", [] {
    gKeeper = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", gKeeper)->AddComponent<Probe>("kc");
    gOldScenery = GameObject::Create("Scenery");
    GameObject::Create("SceneryChild", gOldScenery.Get());
});
SceneRegistrar gNextScene("ModelNext", [] {
    // This is read before anything new is created, which makes it record whether the old scenery
    // was still alive when the builder began.
    gOldSceneryVisibleToNewScene = static_cast<bool>(gOldScenery);
    GameObject::Create("NewScenery");
});

TEST_F(ObjectModel, DontDestroyOnLoadSurvivesASceneSwitchAndTheRestGoes) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelStart"));
    // Marking a child keeps its whole root.
    DontDestroyOnLoad(gKeeper->transform()->Find("KeeperChild")->gameObject());
    Ref<GameObject> keeper = gKeeper;
    Frame();
    Take();
    engine.LoadScene("ModelNext");
    EXPECT_EQ(ActiveSceneName(), "ModelStart") << "the switch waits for the end of the frame";
    Frame();
    EXPECT_EQ(ActiveSceneName(), "ModelNext");
    EXPECT_TRUE(keeper);
    EXPECT_NE(keeper->transform()->Find("KeeperChild"), nullptr);
    EXPECT_FALSE(gOldScenery);
    EXPECT_FALSE(gOldSceneryVisibleToNewScene) << "the new scene is built after the old one is gone";
    EXPECT_EQ(Find("SceneryChild"), nullptr);
    EXPECT_NE(Find("NewScenery"), nullptr);
    EXPECT_TRUE(EventsWith("kc.OnDestroy").empty());
    Frame();
    EXPECT_FALSE(EventsWith("kc.Update").empty()) << "survivors keep running";
}

TEST_F(ObjectModel, LoadSceneAsyncReportsProgressAndSwitchesWhenDone) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelStart"));
    engine.SetAsyncLoadFrames(4);
    auto op = LoadSceneAsync("ModelNext");
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    std::vector<float> seen;
    // The limit of ten frames keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        EXPECT_EQ(ActiveSceneName(), "ModelStart");
        Frame();
        seen.push_back(op->progress);
    }
    // With four load frames, each frame adds a quarter. Quarters are exact in binary floating
    // point, so plain equality is fine here.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->error.empty());
    EXPECT_EQ(ActiveSceneName(), "ModelNext");
}

TEST_F(ObjectModel, LoadingAnUnknownSceneKeepsTheCurrentOne) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelStart"));
    auto op = LoadSceneAsync("Atlantis");
    // An unknown name fails at once, so a caller polling isDone does not wait forever and finds
    // the reason in error.
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(op->error.find("no scene named \"Atlantis\""), std::string::npos);
    engine.LoadScene("Atlantis");
    EXPECT_FALSE(engine.LoadSceneNow("Atlantis"));
    // These frames give a wrongly queued switch the time to happen before the scene is checked.
    Frame(5);
    EXPECT_EQ(ActiveSceneName(), "ModelStart");
    EXPECT_NE(Find("Scenery"), nullptr);
}

TEST_F(ObjectModel, ASwitchOvertakesALoadInProgress) {
    ASSERT_TRUE(engine.LoadSceneNow("ModelStart"));
    auto op = LoadSceneAsync("ModelNext");
    Frame();
    ASSERT_TRUE(engine.LoadSceneNow("ModelOrder"));
    // The overtaken load is closed with an error instead of being left pending. The frames that
    // follow show that it does not replace the newer scene later on.
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
    Frame(5);
    EXPECT_EQ(ActiveSceneName(), "ModelOrder");
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

struct DestroyCounter : EngineSystem {
    int destroyed = 0;
    void ObjectDestroyed(GameObject*) override { ++destroyed; }
};

TEST(EngineTeardown, TellsSystemsOfDestroysInTheGameButNotAtTeardown) {
    DestroyCounter counter;
    {
        // The inner scope ends the engine's life while counter still exists, so a call made during
        // teardown would be counted. "left behind" is alive at that point and would raise the
        // count from 1 to 2.
        Engine engine;
        engine.AddSystem(&counter);
        Destroy(GameObject::Create("wreck"));
        GameObject::Create("left behind");
        engine.Frame(1 / 60.f);
        EXPECT_EQ(counter.destroyed, 1);
    }
    EXPECT_EQ(counter.destroyed, 1) << "a system may be gone before the engine; teardown does not call it";
}

}  // namespace
}  // namespace sl
