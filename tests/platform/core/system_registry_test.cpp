/*
 * Tests how an Engine keeps its systems: the ones it owns, the ones lent to it by pointer, and one
 * that is also found through an interface. The Noted systems and the NeedsMixer component append
 * to one shared trace, and the tests about order compare that trace with the expected frames and
 * destructions. The fixture empties the trace before each test, so nothing from an earlier one is
 * left in it. Scopes matter here: a closing brace ends an engine or a system, and the checks after
 * it look at what that left behind.
 */
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

std::vector<std::string> gTrace;

// A system that notes its frames and its end in the trace.
struct Noted : EngineSystem {
    explicit Noted(std::string n) : name(std::move(n)) {}
    // The body runs before the members are destroyed, so the name can still be read here.
    ~Noted() override { gTrace.push_back("~" + name); }
    void BeginFrame() override { gTrace.push_back(name + " frame"); }
    std::string name;
};
struct Mixer : Noted {
    Mixer() : Noted("mixer") {}
};
struct World : Noted {
    World() : Noted("world") {}
};
struct Screen : Noted {
    Screen() : Noted("screen") {}
};

// An interface some system implements, looked up under the interface.
struct Network {
    virtual ~Network() = default;
    virtual int Fill() const = 0;
};
// Network is not an EngineSystem, so a test hands this object to the engine twice: once as a
// system and once as the Network it provides.
struct HouseNetwork final : Network, Noted {
    HouseNetwork() : Noted("network") {}
    int Fill() const override { return 7; }
};

// Reaches for the mixer when its object goes, as an audio source does.
class NeedsMixer : public Component {
    SL_COMPONENT(NeedsMixer)
public:
    // Looks the mixer up while the engine is being torn down; the text tells whether it could
    // still be found at that moment.
    void OnDestroy() override { gTrace.push_back(Engine::Current().Get<Mixer>() ? "mixer there" : "mixer gone"); }
};
SL_REGISTER(NeedsMixer)
void NeedsMixer::Reflect(ClassInfo<NeedsMixer>& c) { c.Name("NeedsMixer"); }

struct SystemRegistryTest : ::testing::Test {
    SystemRegistryTest() { gTrace.clear(); }
};

TEST_F(SystemRegistryTest, OwnedSystemsRunInOrderAndGoAfterTheObjectsNewestFirst) {
    {
        Engine engine;
        engine.Add<World>();
        engine.Add<Mixer>();
        engine.Add<Screen>();
        engine.CreateObject("Source")->AddComponent<NeedsMixer>();
        engine.Frame(1 / 60.f);
        EXPECT_EQ(engine.Get<Mixer>()->name, "mixer");
        EXPECT_EQ(&engine.GetOrAdd<Mixer>(), engine.Get<Mixer>()) << "GetOrAdd finds the one there is";
        gTrace.push_back("end");
    }
    // Frames follow the order of adding. At the end the object goes first, while the mixer can
    // still be found, and then the systems in reverse: screen, mixer, world.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"world frame", "mixer frame", "screen frame", "end", "mixer there",
                                                "~screen", "~mixer", "~world"}));
}

TEST_F(SystemRegistryTest, ALentSystemLeavesWhenDestroyedAndIsNeverCalledAgain) {
    Engine engine;
    {
        World world;
        engine.AddSystem(&world);
        EXPECT_EQ(engine.Get<World>(), &world);
        engine.Frame(1 / 60.f);
    }
    EXPECT_EQ(engine.Get<World>(), nullptr);
    EXPECT_TRUE(engine.Systems().empty());
    engine.Frame(1 / 60.f);
    // Two Frame calls but one frame entry, because the second came after the world had gone.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"world frame", "~world"}));
}

TEST_F(SystemRegistryTest, ALentSystemOutlivingTheEngineIsLetGo) {
    World world;
    {
        Engine engine;
        engine.AddSystem(&world);
    }
    EXPECT_EQ(world.SystemEngine(), nullptr) << "its destructor must not reach the engine that is gone";
}

TEST_F(SystemRegistryTest, AnInterfaceFindsTheSystemBehindItUntilThatGoes) {
    Engine engine;
    EXPECT_EQ(engine.Get<Network>(), nullptr);
    {
        HouseNetwork house;
        engine.AddSystem(&house);
        engine.Provide<Network>(&house);
        ASSERT_NE(engine.Get<Network>(), nullptr);
        EXPECT_EQ(engine.Get<Network>()->Fill(), 7);
    }
    EXPECT_EQ(engine.Get<Network>(), nullptr);
    EXPECT_EQ(engine.Get<HouseNetwork>(), nullptr);
}

TEST_F(SystemRegistryTest, EachEngineHasItsOwnSystemsAndTheNewestLiveOneIsCurrent) {
    auto first = std::make_unique<Engine>();
    Mixer& firstMixer = first->Add<Mixer>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::Current(), second.get());
    EXPECT_EQ(second->Get<Mixer>(), nullptr) << "nothing left over from the other engine";
    Mixer& secondMixer = second->Add<Mixer>();
    EXPECT_NE(&firstMixer, &secondMixer);
    auto third = std::make_unique<Engine>();
    // Taking out the middle engine must leave the third current. When the third goes, the second
    // is gone too, so the first has to take over.
    second.reset();  // out of order
    EXPECT_EQ(&Engine::Current(), third.get());
    third.reset();
    EXPECT_EQ(&Engine::Current(), first.get()) << "the oldest is current again, not the one destroyed";
    EXPECT_EQ(first->Get<Mixer>(), &firstMixer);
    first.reset();
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace sl
