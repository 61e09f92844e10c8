#pragma once

#include "platform/core/engine.h"
#include "platform/core/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {
class PhysicsSystem;
}

namespace sl::test {

struct HarnessOptions {
    uint64_t seed = 1;
    // A physics world in the engine (the races need one; menus and records do not).
    bool physics = false;
    // The widget system (layout, drawing into the overlay, touches routed to widgets): Tap needs it.
    // It costs most of a race's frame, so tests that drive a race by calling the components directly
    // go faster without it.
    bool widgets = true;
    // The profile in real stores in a fresh temporary folder (removed afterwards), or in memory.
    bool profileOnDisk = true;
};

// A fresh run of the game for one test, headless at a fixed frame time: an empty profile in a
// temporary folder, the race setup record at its launch values, the game's generator seeded, the
// log's lines cleared, a headless platform that records the addresses it is asked to open, and an
// engine with the input and widget systems (and physics when asked; widgets unless told not to). Everything is put back
// when the harness goes, so the next test starts from nothing too.
class GameHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameHarness(HarnessOptions options = {});
    virtual ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A new engine in place of the old one (whose objects and systems go first); the profile and the
    // record are kept, as between two scenes of one run. With a seed, the generator starts again from
    // it; without, it goes on where it was.
    Engine& NewEngine(uint64_t seed);
    Engine& NewEngine();
    // An empty profile (in a new folder when on disk) and the record at its launch values again: a
    // first launch of the game. The generator and the log's lines go on.
    void FreshProfile();

    // Builds a scene now (by its registered name), then runs one frame. False when there is none.
    bool LoadScene(const std::string& name);
    // Runs whole frames of kFrame.
    void Step(int frames = 1);
    void Run(float seconds);
    // Runs frames until `done` holds or `maxSeconds` of game time pass; whether it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    // A finger on the widget of `object` (or of a script target: "name:X", "path:A/B", "tag:T",
    // "type:C"): down for one frame, up the next, routed by the widget system as a player's tap is.
    void Tap(GameObject* object);
    void Tap(const std::string& target);
    // The object a script target names (active objects first), or null.
    GameObject* Find(const std::string& target) const;
    // A reflected field, "Class.Field", of the object a target names; None (with a test failure)
    // when there is no such object or field.
    Value Field(const std::string& target, const std::string& classDotField) const;
    Value Field(GameObject* object, const std::string& classDotField) const;

    // Whether a log line written since the start contains `part`.
    bool Logged(const std::string& part) const;
    // The addresses the game asked the platform to open.
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    // The temporary profile folder; empty when the profile is in memory.
    const std::string& ProfileFolder() const { return folder_; }

    PhysicsSystem* Physics() const;

    // The engine of the run (replaced by NewEngine).
    std::unique_ptr<Engine> engine;

private:
    void OpenProfile();
    void CloseProfile();
    void MakeFolder();
    void RemoveFolder();

    HarnessOptions options_;
    std::string folder_;
    std::vector<std::string> opened_;
};

// The harness as a GoogleTest fixture.
class GameTest : public ::testing::Test, public GameHarness {
protected:
    explicit GameTest(HarnessOptions options = {}) : GameHarness(options) {}
    using GameHarness::Run;  // not the test's own Run
};

}  // namespace sl::test
