/*
 * Gives a test a whole headless game to drive: profile stores, a seeded generator and an engine
 * advanced in fixed frames. The stores, input and platform hooks are reached through static calls,
 * so the harness resets them itself around each engine and profile. Tests act by pushing touches
 * and running frames, and look at the result through script targets and reflected fields. A tap or
 * field read that cannot be resolved is recorded as a test failure and the test goes on.
 */
#include "support/game_harness.h"

#include "core/fresh_run.h"
#include "core/race_setup.h"
#include "platform/app/application.h"
#include "platform/app/script_target.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/ui_system.h"

#include <filesystem>
#include <stdlib.h>

namespace sl::test {

GameHarness::GameHarness(HarnessOptions options) : options_(options) {
    OpenProfile();  // seeds the generator
    NewEngine();
}

// The engine goes first, so its objects are torn down while the profile is still open; the folder
// is removed last.
GameHarness::~GameHarness() {
    engine.reset();
    Input::Reset();
    CloseProfile();
}

void GameHarness::OpenProfile() {
    MakeFolder();
    std::string error;
    if (!StartFreshRun({options_.seed, folder_}, error)) ADD_FAILURE() << error;
    opened_.clear();
    // The address is recorded and reported as opened. The callback captures this harness, so it is
    // valid only while the harness lives.
    Application::SetUrlOpener([this](const std::string& url) {
        opened_.push_back(url);
        return true;
    });
}

void GameHarness::MakeFolder() {
    if (!options_.profileOnDisk) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "shiftlight-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern holds the real folder name
    // afterwards. On failure folder_ stays empty, which the other methods read as a profile in
    // memory.
    if (mkdtemp(pattern.data()))
        folder_ = pattern;
    else
        ADD_FAILURE() << "no temporary profile folder could be made; the profile stays in memory";
}

void GameHarness::RemoveFolder() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

void GameHarness::CloseProfile() {
    EndFreshRun();
    RemoveFolder();
}

// The storage is closed before its folder is deleted, and both stores switch to memory so no old
// value survives. Only then is a new folder made and opened; without one, the stores stay in
// memory.
void GameHarness::FreshProfile() {
    // The generator and the log go on: a loop of fresh profiles still draws new numbers.
    if (ProfileStorage::IsOpen()) ProfileStorage::Close();
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    RemoveFolder();
    MakeFolder();
    std::string error;
    if (!folder_.empty() && ProfileStorage::Open(folder_, error) != ProfileStorage::Status::Ok) ADD_FAILURE() << error;
    ResetRaceSetup();
}

Engine& GameHarness::NewEngine(uint64_t seed) {
    // The old engine is destroyed before seeding, so numbers drawn during its teardown cannot
    // shift the new sequence.
    engine.reset();
    Random::Seed(seed);
    return NewEngine();
}

Engine& GameHarness::NewEngine() {
    // Assigning the new engine alone would build it while the old one still existed; the explicit
    // reset prevents that overlap.
    engine.reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    engine->Add<InputSystem>();
    if (options_.widgets) engine->Add<UiSystem>();
    if (options_.physics) engine->Add<PhysicsSystem>();
    return *engine;
}

PhysicsSystem* GameHarness::Physics() const { return engine->Get<PhysicsSystem>(); }

bool GameHarness::LoadScene(const std::string& name) {
    if (!engine->LoadSceneNow(name)) return false;
    Step();
    return true;
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
}

void GameHarness::Run(float seconds) {
    // The small tolerance absorbs rounding in the summed frame times: 0.5 seconds gives 30 frames,
    // not 31. A partial frame rounds up, so 0.31 seconds gives 19.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine->Frame(kFrame);
}

bool GameHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
        if (done()) return true;
        engine->Frame(kFrame);
    }
    // The condition is tested before each frame and once more here, so one met by the very last
    // frame still counts.
    return done();
}

void GameHarness::Tap(GameObject* object) {
    Vector2 centre;
    if (!object || !Input::LocateWidget(object, centre)) {
        ADD_FAILURE() << "tap: " << (object ? object->Name() : std::string("a missing object"))
                      << " has no widget to touch";
        return;
    }
    // The position is taken once, so the finger lifts where it came down even if the widget moves
    // during the first frame.
    Vector2 pixels = Input::CanvasToPixels(centre);
    Input::PushTouch(0, TouchPhase::Began, pixels);
    Step();
    Input::PushTouch(0, TouchPhase::Ended, pixels);
    Step();
}

void GameHarness::Tap(const std::string& target) {
    GameObject* object = Find(target);
    if (!object) {
        ADD_FAILURE() << "tap: nothing matches " << target;
        return;
    }
    Tap(object);
}

GameObject* GameHarness::Find(const std::string& target) const {
    TargetLookup found = ResolveScriptTarget(*engine, target, TargetScope::Any);
    return found.status == TargetStatus::Found ? found.object : nullptr;
}

Value GameHarness::Field(GameObject* object, const std::string& classDotField) const {
    FieldPath path;
    std::string why;
    Value out;
    if (!object) {
        ADD_FAILURE() << "field " << classDotField << ": no object";
    } else if (!ParseFieldPath(classDotField, path, why) || !ReadScriptField(object, path, out, why)) {
        ADD_FAILURE() << "field " << classDotField << " on " << object->Name() << ": " << why;
        // A failed read may have written part of the value, so it is replaced by an empty one.
        out = Value();
    }
    return out;
}

Value GameHarness::Field(const std::string& target, const std::string& classDotField) const {
    GameObject* object = Find(target);
    if (!object) {
        ADD_FAILURE() << "field " << classDotField << ": nothing matches " << target;
        return Value();
    }
    return Field(object, classDotField);
}

bool GameHarness::Logged(const std::string& part) const { return Log::Contains(part); }

}  // namespace sl::test
