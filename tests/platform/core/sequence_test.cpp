/*
 * These tests cover sequences, which are coroutines that a component starts and the engine resumes
 * during its frames. A sequence runs to its first co_await inside StartSequence, then continues in
 * a later frame once its wait is over. Its steps are noted in the same list as the probe handlers,
 * so one list shows where in the frame it resumed. The tests also check what ends a sequence
 * early, through RunningSequenceCount and the absence of later notes.
 */
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include "probe.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

using testing::Events;
using testing::EventsWith;
using testing::MakeProbe;
using testing::Probe;
using Ev = std::vector<std::string>;

void Note(const std::string& e) { Events().push_back(e); }

// The events the sequences noted (the owner's handlers left out).
Ev Noted() {
    Ev out;
    for (const auto& e : Events())
        if (!e.starts_with("owner.")) out.push_back(e);
    return out;
}

// Notes `id.0`, waits, notes `id.1`.
Sequence OneWait(std::string id, float seconds) {
    Note(id + ".0");
    co_await Wait(seconds);
    Note(id + ".1");
}

// The id is taken by value because the coroutine frame then holds its own copy, which stays valid
// across the waits.
Sequence Ticks(std::string id, int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        co_await Wait(seconds);
        Note(id + ".tick");
    }
}

// Sets `*flag` when its frame is destroyed, so a test sees when a sequence's locals go.
struct LocalGuard {
    // This points into the test body, so the sequence has to be gone before that body returns.
    bool* flag;
    ~LocalGuard() { *flag = true; }
};

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        Log::ClearSink();
        owner = MakeProbe("owner");
        // One frame gets the owner's Start out of the way, and the list is cleared again so the
        // tests begin with no events.
        engine.Frame(1 / 60.f);
        Events().clear();
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Frames run until `event` is noted (at most `limit`); returns how many.
    int FramesUntil(const std::string& event, float dt = 1 / 60.f, int limit = 1000) {
        // Counting starts at 1, so 1 means the very next frame. The event is matched as a
        // fragment, and an older match still in the list would end the search after one frame.
        for (int n = 1; n <= limit; ++n) {
            engine.Frame(dt);
            if (!EventsWith(event).empty()) return n;
        }
        return -1;
    }
    Engine engine;
    Probe* owner = nullptr;
};

TEST_F(Sequences, RunAtOnceUpToTheirFirstWait) {
    owner->StartSequence(OneWait("s", 0.5f));
    EXPECT_EQ(Events(), Ev{"s.0"});
    EXPECT_EQ(engine.RunningSequenceCount(), 1u);
}

TEST_F(Sequences, WaitEndsInTheFrameNearestItsDeadline) {
    struct Case {
        float seconds, dt;
        int frame;
    };
    // A wait is rounded to the nearest frame, but lasts at least one. At dt 0.1, 0.26 lies closer
    // to 0.3 than to 0.2 and ends in frame 3, while 0.24 ends in frame 2. At 60 frames a second,
    // 0.03 is 1.8 frames and ends in frame 2.
    const Case cases[] = {
        {0.02f, 1 / 60.f, 1},  // at 60 frames a second: the next frame
        {0.0f, 1 / 60.f, 1},  {1.0f, 1 / 60.f, 60}, {0.03f, 1 / 60.f, 2},
        {0.5f, 0.1f, 5},      {0.26f, 0.1f, 3},     {0.24f, 0.1f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Wait(" << c.seconds << ") at dt " << c.dt);
        Events().clear();
        owner->StartSequence(OneWait("w", c.seconds));
        EXPECT_EQ(FramesUntil("w.1", c.dt), c.frame);
    }
}

TEST_F(Sequences, ResumeAfterUpdateAndBeforeLateUpdate) {
    owner->StartSequence(OneWait("s", 0.0f));
    Events().clear();
    engine.Frame(1 / 60.f);
    Ev order;
    for (const auto& e : Events())
        if (e == "owner.Update" || e == "s.1" || e == "owner.LateUpdate") order.push_back(e);
    EXPECT_EQ(order, (Ev{"owner.Update", "s.1", "owner.LateUpdate"}));
}

TEST_F(Sequences, DueSequencesResumeInTheOrderTheyBecameDue) {
    owner->StartSequence(OneWait("late", 0.2f));
    owner->StartSequence(OneWait("early", 0.1f));
    owner->StartSequence(OneWait("earliest", 0.05f));
    Events().clear();
    // One long frame passes all three deadlines. The sequences were started with the longest wait
    // first, so resuming them in starting order would give the reverse of the expected list.
    engine.Frame(0.25f);
    EXPECT_EQ(EventsWith(".1"), (Ev{"earliest.1", "early.1", "late.1"}));
}

TEST_F(Sequences, OtherWaits) {
    auto nextFrame = []() -> Sequence {
        co_await NextFrame();
        Note("nf");
    };
    owner->StartSequence(nextFrame());
    EXPECT_EQ(FramesUntil("nf"), 1);

    // After the FixedUpdate of the next step, before the frame's Update.
    auto fixed = []() -> Sequence {
        co_await NextFixedStep();
        Note("fixed");
    };
    Frames(1);
    Events().clear();
    owner->StartSequence(fixed());
    engine.Frame(0.02f);
    Ev order;
    for (const auto& e : Events())
        if (e == "owner.FixedUpdate" || e == "fixed" || e == "owner.Update") order.push_back(e);
    EXPECT_EQ(order, (Ev{"owner.FixedUpdate", "fixed", "owner.Update"}));

    // WaitUntil is first checked in the next frame's resume phase, and passes there when it holds.
    bool ready = false;
    // Coroutine parameters are copied into the frame, while a lambda's captures stay in the lambda
    // object. Passing the flag as an argument keeps the sequence independent of that object.
    auto until = [](bool* flag) -> Sequence {
        co_await WaitUntil([flag] { return *flag; });
        Note("ready");
    };
    Events().clear();
    owner->StartSequence(until(&ready));
    Frames(5);
    EXPECT_TRUE(EventsWith("ready").empty());
    owner->hook = [&](Probe&, const std::string& h) {
        if (h == "Update") ready = true;
    };
    // The hook sets the flag in Update and sequences resume after Update, so the condition already
    // holds in that same frame.
    EXPECT_EQ(FramesUntil("ready"), 1);
    owner->hook = nullptr;

    // WaitRealtime ignores the time scale.
    auto real = []() -> Sequence {
        co_await WaitRealtime(0.5f);
        Note("real");
    };
    Time::timeScale = 0.0f;
    owner->StartSequence(real());
    // Half a second at 60 frames a second is 30 frames, even though scaled time stands still.
    EXPECT_EQ(FramesUntil("real"), 30);
    // The time scale is static and not part of the fixture, so the test has to put it back itself.
    Time::timeScale = 1.0f;
}

TEST_F(Sequences, AwaitingAnotherSequenceContinuesWhenItEnds) {
    auto outer = []() -> Sequence {
        Note("outer.0");
        co_await OneWait("inner", 0.1f);
        Note("outer.1");
    };
    owner->StartSequence("outer", outer());
    // The awaited sequence also runs up to its first wait at once, within the outer one's first
    // step.
    EXPECT_EQ(Events(), (Ev{"outer.0", "inner.0"}));
    Frames(10);
    EXPECT_EQ(Noted(), (Ev{"outer.0", "inner.0", "inner.1", "outer.1"}));
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);

    // Stopping the outer one stops the one it awaits.
    Events().clear();
    owner->StartSequence("outer", outer());
    owner->StopSequence("outer");
    Frames(20);
    EXPECT_EQ(Noted(), (Ev{"outer.0", "inner.0"}));
}

TEST_F(Sequences, StopWithDeactivationAndDestructionButNotWithDisabling) {
    struct Case {
        const char* what;
        std::function<void(Probe*)> act;
        bool continues;
    };
    // Disabling the component is the one case that lets the sequence go on. Switching the object
    // off ends it for good, so switching it on again does not bring it back.
    const Case cases[] = {
        {"component disabled", [](Probe* p) { p->SetEnabled(false); }, true},
        {"object deactivated", [](Probe* p) { p->gameObject()->SetActive(false); }, false},
        {"object deactivated and activated again",
         [](Probe* p) {
             p->gameObject()->SetActive(false);
             p->gameObject()->SetActive(true);
         },
         false},
        {"parent deactivated", [](Probe* p) { p->transform()->parent()->gameObject()->SetActive(false); }, false},
        {"object destroyed", [](Probe* p) { Destroy(p->gameObject()); }, false},
        {"parent destroyed", [](Probe* p) { Destroy(p->transform()->parent()->gameObject()); }, false},
        {"component destroyed", [](Probe* p) { Destroy(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Events().clear();
        Ref<GameObject> parent = GameObject::Create("parent");
        Probe* p = MakeProbe("p", parent.Get());
        p->StartSequence(Ticks("seq", 100, 0.1f));
        c.act(p);
        // 30 frames are half a second, enough for several ticks 0.1 apart if the sequence is still
        // running.
        Frames(30);
        EXPECT_EQ(!EventsWith("seq.tick").empty(), c.continues);
        // In one case the parent has already been freed by now, so it is held in a Ref; a raw
        // pointer would dangle here.
        Destroy(parent.Get());
        Frames(1);
        EXPECT_EQ(engine.RunningSequenceCount(), 0u);
    }
}

TEST_F(Sequences, StopByNameStopsOnlyThatName) {
    owner->StartSequence("a", Ticks("a", 100, 0.1f));
    owner->StartSequence("b", Ticks("b", 100, 0.1f));
    owner->StartSequence(Ticks("anon", 100, 0.1f));
    Probe* other = MakeProbe("other");
    other->StartSequence("a", Ticks("other-a", 100, 0.1f));
    owner->StopSequence("a");
    Events().clear();
    Frames(12);
    // "other-a.tick" also contains "a.tick", so equal counts mean that each match came from the
    // other probe.
    EXPECT_TRUE(EventsWith("a.tick").size() == EventsWith("other-a.tick").size()) << "only the owner's \"a\" stopped";
    EXPECT_TRUE(EventsWith("anon").size() > 0 && EventsWith("b.tick").size() > 0);
    EXPECT_EQ(Events().end(), std::find(Events().begin(), Events().end(), "a.tick"));
    owner->StopAllSequences();
    // What remains is the other probe's sequence, since stopping all of them applies to one
    // component.
    EXPECT_EQ(engine.RunningSequenceCount(), 1u);
}

TEST_F(Sequences, StoppedFromInsideItselfRunsNoFurtherStepAndDropsItsLocals) {
    bool localsGone = false;
    auto selfStopping = [](Probe* self, bool* gone) -> Sequence {
        LocalGuard guard{gone};
        co_await Wait(0.1f);
        // The stop takes effect at the next co_await. The code up to there still runs, and then
        // the frame is destroyed together with the guard.
        self->StopSequence("self");
        Note("after-stop");  // the current step still finishes
        co_await Wait(0.1f);
        Note("never");
    };
    owner->StartSequence("self", selfStopping(owner, &localsGone));
    Frames(30);
    EXPECT_EQ(EventsWith("after-stop").size(), 1u);
    EXPECT_TRUE(EventsWith("never").empty());
    EXPECT_TRUE(localsGone);
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);

    // Deactivating its own object from inside does the same.
    Events().clear();
    auto deactivates = [](Probe* self) -> Sequence {
        co_await NextFrame();
        self->gameObject()->SetActive(false);
        co_await NextFrame();
        Note("never");
    };
    owner->StartSequence(deactivates(owner));
    Frames(5);
    EXPECT_TRUE(EventsWith("never").empty());
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

TEST_F(Sequences, FreezeAtTimeScaleZero) {
    owner->StartSequence(OneWait("s", 0.1f));
    Time::timeScale = 0.0f;
    Frames(120);
    EXPECT_TRUE(EventsWith("s.1").empty());
    Time::timeScale = 1.0f;
    // 0.1 seconds take 6 frames at 60 a second. The full wait is still ahead, so the 120 frozen
    // frames did not count towards it.
    EXPECT_EQ(FramesUntil("s.1"), 6);
}

TEST_F(Sequences, ASequenceThatThrowsIsStoppedAndOthersGoOn) {
    auto throws = []() -> Sequence {
        co_await Wait(0.1f);
        throw std::runtime_error("engine seized");
    };
    owner->StartSequence(throws());
    owner->StartSequence(Ticks("fine", 3, 0.1f));
    Frames(30);
    EXPECT_TRUE(Log::Contains("a sequence threw: engine seized"));
    // Three ticks 0.1 apart need 18 of the 30 frames. The first falls due together with the throw,
    // which must not keep it from resuming.
    EXPECT_EQ(EventsWith("fine.tick").size(), 3u);
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

TEST_F(Sequences, CannotStartOnAnInactiveObject) {
    owner->gameObject()->SetActive(false);
    owner->StartSequence(OneWait("s", 0.1f));
    // Calling OneWait only creates the sequence. Its first step belongs to StartSequence, so a
    // refused start leaves not even "s.0" behind.
    EXPECT_TRUE(Noted().empty()) << "the body does not run";
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
    EXPECT_TRUE(Log::Contains("a sequence cannot start on an inactive or destroyed object (owner)"));
}

}  // namespace
}  // namespace sl
