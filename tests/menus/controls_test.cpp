/*
 * Checks how the steering scheme and the driving model travel between the stored preferences and
 * the shared VehicleSettings. The scheme lives in ProfileStore and the driving model in
 * PlainPrefs; launch code and the settings panel read them, and clicks write them back and apply
 * them at once. The tests build small scenes in a batch, run a frame, and then compare the stores
 * with the live settings. As those are shared by the whole process, the fixture resets them around
 * each test.
 */
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "menus/change_controls.h"
#include "menus/controls_manager.h"
#include "menus/controls_settings.h"
#include "menus/drift_button_test.h"
#include "menus/driving_model_button.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sl {

// Stands in for the race starter: records which instruction panel it was asked for.
class StarterProbe : public Component {
    SL_COMPONENT(StarterProbe)
public:
    // Starts at -1, which is no panel the tests expect, so a request for panel 0 can be told from
    // no request.
    int asked = -1;
    void ShowInstructionsAndStart(int panel) { asked = panel; }
};
SL_REGISTER(StarterProbe)
void StarterProbe::Reflect(ClassInfo<StarterProbe>& c) {
    // The chooser is handed a plain GameObject, not this type, so the method is bound to a message
    // name by which it can be reached.
    c.Name("StarterProbe").Message("ShowInstructionsAndStart", &StarterProbe::ShowInstructionsAndStart);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ControlsTest : public ::testing::Test {
protected:
    // In-memory stores keep the tests away from real saved preferences, and the resets stop one
    // test's choices from leaking into the next.
    void SetUp() override {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
        Input::Reset();
        VehicleSettings::Instance().Reset();
        engine.AddSystem(&input);
    }
    // input is declared after engine and so is destroyed first; it is taken out here while both
    // still exist.
    void TearDown() override {
        engine.RemoveSystem(&input);
        VehicleSettings::Instance().Reset();
    }
    void Frame() { engine.Frame(kFrame); }
    static std::string Controls() { return ProfileStore::GetString(keys::kControls); }
    static bool Tilt() { return VehicleSettings::Instance().useAccelerometer; }
    static HandlingPreset Preset() { return VehicleSettings::Instance().handlingPreset; }

    Engine engine;
    InputSystem input;
};

// An absent scheme is stored as Button. Any text other than Button turns tilt on in these cases
// and is kept as it stands, as Wobble shows.
TEST_F(ControlsTest, TheLaunchAppliesTheStoredSchemeAndStartsOnRacingHandling) {
    struct Case {
        std::optional<std::string> stored;
        bool tilt;
        std::string after;
    };
    const Case cases[] = {{std::nullopt, false, "Button"},
                          {"Button", false, "Button"},
                          {"Tilt", true, "Tilt"},
                          {"Wobble", true, "Wobble"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent"));
        ProfileStore::UseInMemory();
        if (c.stored) ProfileStore::SetString(keys::kControls, *c.stored);
        // Both settings start at a value the case does not expect, so a launch that applies
        // nothing fails.
        VehicleSettings::Instance().useAccelerometer = !c.tilt;
        VehicleSettings::Instance().handlingPreset = HandlingPreset::Drift;
        Engine launch;
        launch.AddSystem(&input);
        launch.BuildBatch([] { EnsureControlsManager(); });
        launch.Frame(kFrame);
        EXPECT_EQ(Tilt(), c.tilt);
        EXPECT_EQ(Controls(), c.after);
        EXPECT_EQ(Preset(), HandlingPreset::Racing);
        // launch ends with this pass while input is used again in the next, so the two are parted
        // first.
        launch.RemoveSystem(&input);
    }
}

// The stored word Arcade maps to the SemiArcade preset. The second call to EnsureControlsManager
// must return the existing holder instead of making another.
TEST_F(ControlsTest, TheStoredDrivingModelTakesEffectAtLaunchAndTheHolderOutlivesScenes) {
    PlainPrefs::SetString(keys::kPhysicsType, "Arcade");
    GameObject* holder = nullptr;
    engine.BuildBatch([&] { holder = EnsureControlsManager(); });
    Frame();
    EXPECT_EQ(Preset(), HandlingPreset::SemiArcade);
    EXPECT_TRUE(holder->DontDestroy());
    EXPECT_EQ(EnsureControlsManager(), holder) << "one holder for the run";
}

// parm is 0 in both cases while the expected panel is 1 and then 0, so the panel follows isTilt.
// Tilt runs first and leaves the accelerometer on, which makes the second case prove that Button
// turns it off.
TEST_F(ControlsTest, TheRaceChooserStoresTheSchemeAndAsksForItsInstructions) {
    struct Case {
        bool isTilt;
        int parm;
        const char* stored;
        bool tilt;
        int panel;
    };
    for (const Case& c : {Case{true, 0, "Tilt", true, 1}, Case{false, 0, "Button", false, 0}}) {
        SCOPED_TRACE(c.stored);
        ChangeControls* choice = nullptr;
        StarterProbe* starter = nullptr;
        engine.BuildBatch([&] {
            starter = GameObject::Create("RaceStarter")->AddComponent<StarterProbe>();
            choice = GameObject::Create("Choice")->AddComponent<ChangeControls>();
            choice->isTilt = c.isTilt;
            choice->parm = c.parm;
            choice->Starter = Ref<GameObject>(starter->gameObject());
        });
        Frame();
        choice->OnClick();
        EXPECT_EQ(Controls(), c.stored);
        EXPECT_EQ(Tilt(), c.tilt);
        EXPECT_EQ(starter->asked, c.panel);
    }
}

// Covers absent, matching and unknown stored values. Absent ones show and store the defaults,
// Button and Racing. The unknown model Drift marks neither driving choice and leaves the preset as
// the test set it.
TEST_F(ControlsTest, TheSettingsPanelShowsTheStoredChoicesAndMarksANewOne) {
    struct Case {
        std::optional<std::string> controls;
        std::optional<std::string> physics;
        bool buttonsMarked, tiltMarked, racingMarked, arcadeMarked;
        HandlingPreset preset;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, false, true, false, HandlingPreset::Racing},
        {"Tilt", "Arcade", false, true, false, true, HandlingPreset::SemiArcade},
        {"Button", "Racing", true, false, true, false, HandlingPreset::Racing},
        {"Button", "Drift", true, false, false, false, HandlingPreset::Drift},  // unknown: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physics.value_or("absent"));
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        if (c.controls) ProfileStore::SetString(keys::kControls, *c.controls);
        if (c.physics) PlainPrefs::SetString(keys::kPhysicsType, *c.physics);
        Engine garage;
        garage.AddSystem(&input);
        ControlsSettings s;
        garage.BuildBatch([&] { s = BuildControlsSettings(GameObject::Create("SettingsMenu")); });
        VehicleSettings::Instance().handlingPreset = HandlingPreset::Drift;  // to see what the panel sets
        garage.Frame(kFrame);
        // A choice is marked when its child named Selected is active, so each of the four choices
        // needs such a child.
        const auto marked = [](Component* choice) {
            return choice->gameObject()->transform()->Find("Selected")->gameObject()->ActiveSelf();
        };
        EXPECT_EQ(marked(s.buttonsChoice), c.buttonsMarked);
        EXPECT_EQ(marked(s.tiltChoice), c.tiltMarked);
        EXPECT_EQ(marked(s.racingChoice), c.racingMarked);
        EXPECT_EQ(marked(s.arcadeChoice), c.arcadeMarked);
        EXPECT_EQ(Preset(), c.preset);
        if (!c.controls) {
            EXPECT_EQ(Controls(), "Button");
        }
        if (!c.physics) {
            EXPECT_EQ(PlainPrefs::GetString(keys::kPhysicsType), "Racing");
        }

        // Each click must mark its own choice, clear its partner, store the word and apply it
        // without another frame. In the second case both choices are already marked, so clicking
        // again must leave them marked.
        s.tiltChoice->GetComponent<Button>()->Click();
        s.arcadeChoice->GetComponent<Button>()->Click();
        EXPECT_TRUE(marked(s.tiltChoice));
        EXPECT_FALSE(marked(s.buttonsChoice));
        EXPECT_TRUE(marked(s.arcadeChoice));
        EXPECT_FALSE(marked(s.racingChoice));
        EXPECT_EQ(Controls(), "Tilt");
        EXPECT_TRUE(Tilt());
        EXPECT_EQ(PlainPrefs::GetString(keys::kPhysicsType), "Arcade");
        EXPECT_EQ(Preset(), HandlingPreset::SemiArcade);
        // Goes back from Arcade, so the preset has to change from SemiArcade to Racing rather than
        // merely stay there.
        s.racingChoice->GetComponent<Button>()->Click();
        EXPECT_EQ(PlainPrefs::GetString(keys::kPhysicsType), "Racing");
        EXPECT_EQ(Preset(), HandlingPreset::Racing);
        garage.RemoveSystem(&input);
    }
}

// The car and the test key's component share one object, and the drift press is expected to change
// the car's tractionHelperStrength as well as the global preset.
TEST_F(ControlsTest, TheDriftTestKeyDriftsForItsFrameOnly) {
    CarController* car = nullptr;
    engine.BuildBatch([&] {
        GameObject* go = GameObject::Create("Car");
        car = go->AddComponent<CarController>();
        go->AddComponent<DriftButton_Test>();
    });
    // Neither Racing nor Drift, so the first frame has to write Racing itself.
    VehicleSettings::Instance().handlingPreset = HandlingPreset::SemiArcade;
    Frame();
    EXPECT_EQ(Preset(), HandlingPreset::Racing) << "racing in every frame without the key";
    // Pushed before the frame, so that frame sees the key go down; the next one sees it merely
    // held.
    Input::PushKey(Key::U, true);
    Frame();
    EXPECT_EQ(Preset(), HandlingPreset::Drift);
    EXPECT_FLOAT_EQ(car->tractionHelperStrength, 0.5f);
    Frame();  // still held, but it went down in the frame before
    EXPECT_EQ(Preset(), HandlingPreset::Racing);
    // Input is shared between tests, so the key is not left down.
    Input::PushKey(Key::U, false);
}

}  // namespace
}  // namespace sl
