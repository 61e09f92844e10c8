/*
 * Runs short command scripts against a small scene and checks the exit code, the report and the
 * side effects. The fixture resets the shared input, log, prefs, platform and quit state, loads
 * the Lab scene and runs one frame; Run then hands the script text to a new runner and keeps its
 * report. Most checks are rows of a table, in which code 0 is a pass, 1 a failed expectation and 2
 * an error in the script or its use. The components defined first give scripts fields to read and
 * write, and they count frames, clicks and key presses, so that a later script line can observe
 * what an earlier one did.
 */
#include "platform/app/script_runner.h"

#include "platform/app/application.h"
#include "platform/app/script_record.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sl {
namespace {

// A component with one field of each kind scripts handle, and messages that change them.
class Gauge : public Component {
    SL_COMPONENT(Gauge)
public:
    float Speed = 0;
    int Laps = 0;
    // Counts the calls of Update, which tells a script how many frames a command ran. SetUp has
    // already run a frame by the time a script starts, so rows that need an exact count set this
    // to 0 first.
    int Frames = 0;
    std::string Title;
    bool Flag = false;
    // Scripts write and compare a colour as a string of eight hex digits, such as "00FF00FF".
    Color Tint = Color::Red();
    Ref<GameObject> Target;
    std::vector<Ref<GameObject>> Cars;

    void Update() override { ++Frames; }
    void AddLap() { ++Laps; }
    void SetSpeed(float s) { Speed = s; }
    // Stops game time but not the frames: after this message "wait" is refused, since its seconds
    // would never pass, while "waitreal 0.5" still runs 30 frames.
    void Freeze() { Time::timeScale = 0; }
    void Shout() { Log::Warning("engine hot"); }
    // After this the runner can run no more frames, yet commands that need none still work:
    // "expect scene Lab" passes and the "frames 1" after it fails.
    void QuitGame() { Application::Quit(); }
    // Draws from the shared generator, so the value put in Laps depends on the last seed and on
    // the draws made since.
    void Roll() { Laps = Random::Range(0, 1000); }
    bool IsAndroid() const { return Application::IsAndroid(); }
    // Laps rises about 0.5, 1.0 and 1.5 seconds after the message. A "wait 0.5" therefore sees 1,
    // and an "until" for 3 laps with a 2 second limit has half a second to spare.
    Sequence StartCountdown() {
        for (int i = 0; i < 3; ++i) {
            co_await Wait(0.5f);
            ++Laps;
        }
    }
    // The key is absent when the message returns and appears half a second later, so "until pref
    // Saved 1 2" has to keep looking at a key that does not exist yet.
    Sequence SaveLater() {
        co_await Wait(0.5f);
        ProfileStore::SetInt("Saved", 1);
    }
    // The object is missing when "until" first looks for it, so a target that matches nothing must
    // count as not met yet, not as an error.
    Sequence SpawnLater() {
        co_await Wait(0.5f);
        GameObject::Create("Spawned")->AddComponent<Gauge>();
    }
};
SL_REGISTER(Gauge)
void Gauge::Reflect(ClassInfo<Gauge>& c) {
    // Scripts use these strings, not the C++ names, and the error texts in the table quote them,
    // so a renamed entry breaks the rows that mention it. Android goes through a getter and has no
    // setter, which is what the SetReadOnly row needs.
    c.Name("Gauge")
        .Field("Speed", &Gauge::Speed)
        .Field("Laps", &Gauge::Laps)
        .Field("Frames", &Gauge::Frames)
        .Field("Title", &Gauge::Title)
        .Field("Flag", &Gauge::Flag)
        .Field("Tint", &Gauge::Tint)
        .Field("Target", &Gauge::Target)
        .Field("Cars", &Gauge::Cars)
        .ReadOnly("Android", &Gauge::IsAndroid)
        .Message("AddLap", &Gauge::AddLap)
        .Message("SetSpeed", &Gauge::SetSpeed)
        .Message("Freeze", &Gauge::Freeze)
        .Message("Shout", &Gauge::Shout)
        .Message("QuitGame", &Gauge::QuitGame)
        .Message("Roll", &Gauge::Roll)
        .Message("StartCountdown", &Gauge::StartCountdown)
        .Message("SpawnLater", &Gauge::SpawnLater)
        .Message("SaveLater", &Gauge::SaveLater);
}

// Stands in for a UI label: scripts read its `text`.
class TextLabel : public Component {
    SL_COMPONENT(TextLabel)
public:
    std::string text;
};
// Reflect names the class Label, not TextLabel, because "expect label" looks a component up by
// that name: on an object without one the report says "Panel has no component Label".
SL_REGISTER(TextLabel)
void TextLabel::Reflect(ClassInfo<TextLabel>& c) { c.Name("Label").Field("text", &TextLabel::text); }

// A button that reads touches the way a real widget does: a press inside it, then a release inside it.
class TouchButton : public Component {
    SL_COMPONENT(TouchButton)
public:
    // A canvas position, used by the hit test below and also handed out by the locator in SetUp,
    // so a tap aimed at this object lands inside it.
    Vector2 centre{640, 360};
    int Clicks = 0;
    // Outlives the frame, so a press and its release may be many frames apart. Scripts read it
    // between the two to see that the press arrived.
    bool Held = false;
    bool Inside(Vector2 px) const {
        // Touches come in pixels while the centre and the limits are canvas units, so the point is
        // converted first. The edges count as inside: (690, 380) is a hit and (691, 360) is not.
        Vector2 c = Input::PixelsToCanvas(px);
        return std::fabs(c.x - centre.x) <= 50 && std::fabs(c.y - centre.y) <= 20;
    }
    void Update() override {
        for (const Touch& t : Input::Touches()) {
            // Only a touch that begins inside arms the button; a finger that starts elsewhere and
            // slides in never gives a click. All of this happens in Update, so the row with a
            // disabled button relies on Update not being called for it.
            if (t.phase == TouchPhase::Began && Inside(t.position)) Held = true;
            if (t.phase == TouchPhase::Ended && Held) {
                // Cleared before the position is tested, so a release outside also ends the press,
                // just without a click.
                Held = false;
                if (Inside(t.position)) ++Clicks;
            }
        }
    }
};
SL_REGISTER(TouchButton)
void TouchButton::Reflect(ClassInfo<TouchButton>& c) {
    c.Name("TouchButton").Field("Clicks", &TouchButton::Clicks).Field("Held", &TouchButton::Held);
}

// Reads the keyboard and the pad the way the game's controls do.
class KeyProbe : public Component {
    SL_COMPONENT(KeyProbe)
public:
    int SpaceDowns = 0, SpaceFrames = 0, PadADowns = 0;
    bool SpaceHeld = false, PadConnected = false;
    float Trigger = 0;
    void Update() override {
        // The counters add up over the whole script, with each true result adding 1. For "key
        // down", "frames 3", "key up" the result is SpaceDowns 1 and SpaceFrames 4: the press
        // frame and three held frames, while the release frame adds nothing.
        SpaceDowns += Input::GetKeyDown(Key::Space);
        SpaceHeld = Input::GetKey(Key::Space);
        SpaceFrames += SpaceHeld;
        PadADowns += Input::GetPadButtonDown(PadButton::A);
        // These two, like SpaceHeld, are overwritten every frame, so a script reads the state of
        // the latest frame and not a history.
        PadConnected = Input::PadConnected();
        Trigger = Input::GetPadAxis(PadAxis::RightTrigger);
    }
};
SL_REGISTER(KeyProbe)
void KeyProbe::Reflect(ClassInfo<KeyProbe>& c) {
    c.Name("KeyProbe")
        .Field("SpaceDowns", &KeyProbe::SpaceDowns)
        .Field("SpaceFrames", &KeyProbe::SpaceFrames)
        .Field("SpaceHeld", &KeyProbe::SpaceHeld)
        .Field("PadADowns", &KeyProbe::PadADowns)
        .Field("PadConnected", &KeyProbe::PadConnected)
        .Field("Trigger", &KeyProbe::Trigger);
}

// Storage for the two record fields a script may name. SetUp resets both before it binds them,
// which is why a row that writes nothing finds PlayerIndex 0.
std::string gLevelName;
int gPlayerIndex = 0;

// Panel (Gauge) > Inner > Deep; Hidden (inactive, tag Secret, Gauge); CarA and CarB (Gauge);
// Button (a touch button); Title (a label); Probe (reads keys and the pad); "Interstitial Ad".
void BuildLab() {
    // The order of creation matters: "type:Gauge#N" counts Gauges in that order and passes over
    // the inactive Hidden, so #1 is Panel, #2 CarA and #3 CarB. Another active Gauge added before
    // the cars would shift the numbers the rows use.
    GameObject* panel = GameObject::Create("Panel");
    auto* g = panel->AddComponent<Gauge>();
    GameObject* inner = GameObject::Create("Inner", panel);
    GameObject::Create("Deep", inner);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetTag("Secret");
    hidden->AddComponent<Gauge>();
    // An inactive object separates the kinds of lookup. Name and field targets reach it, and so
    // does "expect exists tag:Secret"; "send tag:Secret" finds nothing, and a send that does reach
    // it through Gauge.Target is refused because it is inactive.
    hidden->SetActive(false);
    GameObject* carA = GameObject::Create("CarA");
    carA->AddComponent<Gauge>();
    GameObject* carB = GameObject::Create("CarB");
    carB->AddComponent<Gauge>();
    // Only Panel's Gauge gets references. Those of the cars stay empty, which gives the rows
    // "Gauge#3.Target refers to no object", and the list has two entries, so Cars[2] is the first
    // index past its end.
    g->Target = hidden;
    g->Cars = {carA, carB};
    g->Title = "Lab";
    GameObject::Create("Button")->AddComponent<TouchButton>();
    // The text carries colour markup on purpose: "expect label" must accept both the bare "Lap 1"
    // and the full string, while a mismatch reports the full one.
    GameObject::Create("Title")->AddComponent<TextLabel>()->text = "[FF0000FF]Lap 1[-]";
    GameObject::Create("Probe")->AddComponent<KeyProbe>();
    // The space in the name means that a script can reach this object only by quoting the whole
    // target.
    GameObject::Create("Interstitial Ad");
}
// Both registrars are namespace-scope objects, so the scenes are known by name before the first
// test loads one. Other shares no object with Lab, which lets a row prove that "load" removed the
// old scene.
SceneRegistrar gLab("Lab", &BuildLab);
SceneRegistrar gOther("Other", [] { GameObject::Create("Elsewhere"); });

class ScriptDriver : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetWindowSize(1280, 720);
        // Tells the touch commands where a widget is. A false result means the object has none,
        // and "tap name:Panel" then ends in the error "has no widget to touch"; on true, c holds
        // the centre in canvas units.
        Input::SetWidgetLocator([](GameObject* o, Vector2& c) {
            auto* b = o->GetComponent<TouchButton>();
            if (!b) return false;
            c = b->centre;
            return true;
        });
        Application::ClearQuit();
        Application::SetPlatform(PlatformKind::Desktop);
        // "expect log" and Log::Contains search the lines logged so far, so a line left by an
        // earlier test could satisfy a check that its own script did not earn.
        Log::ClearSink();
        // The rows count on empty stores: some expect a key to be absent, and a key left over with
        // another type would make a "pref" write fail, since a key keeps one type.
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        gLevelName.clear();
        gPlayerIndex = 0;
        ScriptRecord::Bind("LevelName", gLevelName);
        ScriptRecord::Bind("PlayerIndex", gPlayerIndex);
        // The input system has to be in place before the frame below and before any script,
        // because the key, pad and touch commands show their effect through the Input calls the
        // components make in Update.
        engine.AddSystem(&input);
        engine.LoadSceneNow("Lab");
        // Gives the components one Update before the script. The frame is not the runner's, so
        // reports leave it out: a script whose "until" holds at once still says "0 frames".
        engine.Frame(1 / 60.f);
    }
    void TearDown() override {
        // The locator, the quit request and the platform are shared by the whole program and
        // outlive this fixture, so they are put back for tests that do not set them up themselves.
        Input::SetWidgetLocator({});
        Application::ClearQuit();
        Application::SetPlatform(PlatformKind::Desktop);
    }
    // Runs the text under the name lab.scn, which serves as the prefix in reports and printed
    // lines; no file of that name is read. The runner lives only for this call, so its report is
    // copied out before it goes. A second call replaces report but adds to output.
    int Run(const std::string& text) {
        ScriptRunner runner(engine);
        runner.SetOutput([this](const std::string& s) { output += s + "\n"; });
        int code = runner.Run("lab.scn", text);
        report = runner.Report();
        return code;
    }
    // Looks Panel up afresh on each call and follows the result without a null check, so it may be
    // used only while the Lab scene is loaded.
    Gauge* PanelGauge() { return engine.Find("Panel")->GetComponent<Gauge>(); }

    Engine engine;
    InputSystem input;
    std::string output;
    std::string report;
};

// One script with its expected outcome. The report is matched by substring, so "passed" is enough
// for most passing rows, while a row that cares about the position or the counts spells them out,
// as in "lab.scn:3: error" or "(2 commands, 2 frames)".
struct ScriptCase {
    const char* name;
    const char* script;
    // Code 1 means that the script was well formed but the game did not do as expected; 2 means
    // that the command could not be carried out as written. A missing target shows the difference:
    // "expect active" on it gives 2, but "until" gives 1 when its time runs out, because the
    // object might still have appeared. A field the class does not have gives 2 at once, even
    // under "until".
    int code;
    const char* report;  // a fragment of the report line
};

// Adds the row to the same fixture, so every row starts with a newly loaded scene and cannot see
// what another row changed.
class ScriptCases : public ScriptDriver, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCases, ExitCodeAndReport) {
    const ScriptCase& c = GetParam();
    // Neither check stops the test, so a wrong code and a wrong report are both shown for the same
    // row.
    EXPECT_EQ(Run(c.script), c.code) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << "report: " << report;
}

// Expected frame counts follow from the frame time. At the starting 1/60 s, "wait 0.5" takes 30
// frames; after "frame-dt 0.1", "wait 1.0" takes 10. Some commands run frames of their own, which
// the totals include: "load" runs one, "tap" and "key tap" two, one for the press and one for the
// release. In the background "frames 3" still calls Update three times, but "wait" is refused.
// Numbers compare with a small tolerance, so 1.00005 equals 1.0 and 1.001 does not.
const ScriptCase kCases[] = {
    // Lines, comments, words.
    {"EmptyScriptPasses", "\n# nothing but a comment\n   \n", 0, "lab.scn: passed (0 commands, 0 frames)"},
    {"TrailingCommentIsIgnored", "frames 1   # one frame\nexpect scene Lab # still here", 0,
     "passed (2 commands, 1 frames)"},
    {"HashInsideAWordIsNotAComment", "send type:Gauge#2 AddLap #2 is CarA\nexpect field name:CarA Gauge.Laps 1", 0,
     "passed"},
    {"QuotedTargetKeepsSpaces", "expect exists \"name:Interstitial Ad\" true", 0, "passed"},
    {"UnclosedQuote", "frames 1\nexpect label name:Title \"Lap 1", 2, "lab.scn:2: error: a quoted word is not closed"},
    {"UnknownCommand", "frames 1\n\njump 3", 2, "lab.scn:3: error: unknown command \"jump\""},
    {"QuotedCommandIsNotACommand", "\"frames\" 1", 2, "unknown command"},
    // seed, platform, frame-dt, load.
    {"SeedNeedsAWholeNumber", "seed -4", 2, "seed: \"-4\" is not a whole number"},
    {"PlatformAndroid", "platform android\nexpect field name:Panel Gauge.Android true", 0, "passed"},
    {"PlatformDesktop", "platform android\nplatform desktop\nexpect field name:Panel Gauge.Android false", 0, "passed"},
    {"PlatformUnknown", "platform ios", 2, "expected android or desktop, got \"ios\""},
    {"FrameDtSetsTheFrameTime",
     "set name:Panel Gauge.Frames 0\nframe-dt 0.1\nwait 1.0\nexpect field name:Panel Gauge.Frames 10", 0, "passed"},
    {"FrameDtMustBePositive", "frame-dt 0", 2, "from 0.0001 to 1 second"},
    {"FrameDtThatRoundsAwayIsRefused", "frame-dt 0.0000000001", 2, "from 0.0001 to 1 second"},
    {"FrameDtPastTheCapIsRefused", "frame-dt 2.5", 2, "from 0.0001 to 1 second"},
    {"LoadSwitchesAndRunsAFrame",
     "load Other\nexpect scene Other\nexpect exists name:Panel false\nexpect exists name:Elsewhere true", 0,
     "(4 commands, 1 frames)"},
    {"LoadUnknownScene", "load Nowhere", 2, "load: there is no scene \"Nowhere\""},
    // wait, waitreal, frames.
    {"WaitAdvancesGameTime", "set name:Panel Gauge.Frames 0\nwait 0.5\nexpect field name:Panel Gauge.Frames 30", 0,
     "passed"},
    {"WaitAtTimeScaleZero", "send name:Panel Freeze\nwait 1.0", 2, "lab.scn:2: error: wait: the time scale is 0"},
    {"WaitRealRunsWhileFrozen",
     "send name:Panel Freeze\nset name:Panel Gauge.Frames 0\nwaitreal 0.5\nexpect field name:Panel Gauge.Frames 30", 0,
     "passed"},
    {"WaitNeedsSeconds", "wait soon", 2, "wait: \"soon\" is not a number of seconds"},
    {"WaitUsage", "wait", 2, "usage: wait SECONDS"},
    {"WaitRealNeedsSeconds", "waitreal -1", 2, "waitreal: \"-1\" is not a number of seconds"},
    {"FramesCount", "set name:Panel Gauge.Frames 0\nframes 7\nexpect field name:Panel Gauge.Frames 7", 0, "passed"},
    {"FramesNotACount", "frames 2.5", 2, "frames: \"2.5\" is not a count of frames"},
    // until.
    {"UntilWaitsForTheCondition",
     "send name:Panel StartCountdown\nuntil field name:Panel Gauge.Laps 3 2.0\nexpect field name:Panel Gauge.Laps 3", 0,
     "passed"},
    {"UntilHeldAlreadyRunsNoFrame", "until scene Lab 5", 0, "(1 commands, 0 frames)"},
    {"UntilTimesOut", "until field name:Panel Gauge.Laps 99 0.5", 1,
     "lab.scn:1: expectation failed: until field name:Panel Gauge.Laps 99: not met within 0.5 s (actual: 0)"},
    {"UntilWaitsForATargetToAppear",
     "send name:Panel SpawnLater\nuntil field name:Spawned Gauge.Laps 0 2\nexpect active name:Spawned true", 0,
     "passed"},
    {"UntilTimeoutNamesTheMissingTarget", "until field name:Ghost Gauge.Laps 0 0.1", 1, "no object matches name:Ghost"},
    {"UntilOnAFieldThatCannotExist", "until field name:Panel Gauge.Lapz 3 5", 2,
     "lab.scn:1: error: Gauge has no field Lapz"},
    {"UntilMalformedCondition", "until weather sunny 1", 2, "\"weather\" is not something to expect"},
    {"UntilNeedsATimeout", "until scene", 2, "usage: until CONDITION TIMEOUT"},
    // record.
    {"RecordWriteAndRead",
     "record LevelName \"DragTrack\"\nrecord PlayerIndex 4\nexpect record LevelName \"DragTrack\"\nexpect record "
     "PlayerIndex 4",
     0, "passed"},
    {"RecordUnknownField", "record Nope 1", 2,
     "the race setup record has no field \"Nope\" (fields: LevelName, PlayerIndex)"},
    {"RecordValueDoesNotFit", "record PlayerIndex \"two\"", 2, "record: \"two\" does not fit PlayerIndex"},
    {"ExpectRecordFails", "expect record PlayerIndex 5", 1,
     "expectation failed: expect record PlayerIndex 5 (actual: 0)"},
    // pref and plain.
    {"PrefEachType",
     "pref Money int 500\npref Grip float 1.5\npref CarName string \"ZR3 GT\"\npref ZR3Built string Built\n"
     "expect pref Money 500\nexpect pref Grip 1.5\nexpect pref CarName \"ZR3 GT\"\nexpect pref ZR3Built "
     "\"Built\"\nexpect pref Gold absent",
     0, "passed"},
    {"PrefIntMatchesARange", "pref Money int 500\nexpect pref Money 100..1000", 0, "passed"},
    {"PrefFloatWithinTolerance", "pref Grip float 0.30004\nexpect pref Grip 0.3", 0, "passed"},
    {"ExpectPrefAbsentFails", "pref Money int 1\nexpect pref Money absent", 1, "expect pref Money absent (actual: 1)"},
    {"ExpectPrefOfAnAbsentKey", "expect pref Money 0", 1, "(actual: absent)"},
    {"ExpectPrefWrongValue", "pref CarName string ZR3\nexpect pref CarName \"GT\"", 1, "(actual: \"ZR3\")"},
    {"ExpectPrefNotAStoredKind", "expect pref Money true", 2,
     "a stored value is an int, a float or a string, not true"},
    {"PrefUnknownType", "pref Money double 1", 2, "pref: expected int, float or string, got \"double\""},
    {"PrefIntNeedsAnInt", "pref Money int 1.5", 2, "pref: \"1.5\" is not an int"},
    {"PrefFloatNeedsANumber", "pref Grip float \"fast\"", 2, "pref: \"fast\" is not a float"},
    {"PrefKeyKeepsItsType", "pref Money int 5\npref Money string \"five\"", 2,
     "lab.scn:2: error: pref: Money holds int 5; a key keeps one type"},
    {"PrefUsage", "pref Money int", 2, "usage: pref KEY int|float|string VALUE"},
    {"PlainWriteAndExpect",
     "plain PhysicsType int 1\nplain PauseAd string Shown\nexpect plain PhysicsType 1\nexpect plain PauseAd "
     "\"Shown\"\nexpect plain Quality absent",
     0, "passed"},
    {"PlainHoldsNoFloats", "plain Quality float 1.5", 2,
     "plain: expected int or string, got \"float\" (plain keys hold no floats)"},
    {"PlainFails", "plain PhysicsType int 1\nexpect plain PhysicsType 2", 1, "expect plain PhysicsType 2 (actual: 1)"},
    {"TheStoresAreApart", "pref Money int 5\nplain Money int 7\nexpect plain Money 7\nexpect pref Money 5", 0,
     "passed"},
    {"UntilAPrefIsWritten",
     "send name:Panel SaveLater\nuntil pref Saved 1 2\nexpect field name:Panel Gauge.Frames 31..32", 0, "passed"},
    // send.
    {"SendWithoutArgument", "send name:Panel AddLap\nsend name:Panel AddLap\nexpect field name:Panel Gauge.Laps 2", 0,
     "passed"},
    {"SendWithArgument", "send name:Panel SetSpeed 12.5\nexpect field name:Panel Gauge.Speed 12.5", 0, "passed"},
    {"SendStartsASequence", "send name:Panel StartCountdown\nwait 0.5\nexpect field name:Panel Gauge.Laps 1", 0,
     "passed"},
    {"SendWithoutReceiver", "send name:Panel Explode", 2, "send: no component on name:Panel receives \"Explode\""},
    {"SendToAnInactiveObject", "send field:Gauge.Target AddLap", 2, "is inactive and receives no messages"},
    {"SendBadValue", "send name:Panel SetSpeed fast", 2, "send: \"fast\" is not a value"},
    // tap, press, release.
    {"TapClicksTheButton", "tap name:Button\nexpect field name:Button TouchButton.Clicks 1", 0,
     "(2 commands, 2 frames)"},
    {"TapADisabledButtonDoesNothing",
     "set name:Button TouchButton.enabled false\ntap name:Button\nexpect field name:Button TouchButton.Clicks 0", 0,
     "passed"},
    {"PressThenRelease",
     "press name:Button\nexpect field name:Button TouchButton.Held true\nexpect field name:Button TouchButton.Clicks "
     "0\nrelease name:Button\nexpect field name:Button TouchButton.Clicks 1",
     0, "passed"},
    {"TapUsage", "tap name:Button name:Panel", 2, "usage: tap TARGET"},
    {"TapWithoutWidget", "tap name:Panel", 2, "tap: name:Panel has no widget to touch"},
    {"ReleaseWithoutPress", "release name:Button", 2, "release: name:Button was not pressed"},
    {"PressTwice", "press name:Button\npress name:Button", 2,
     "lab.scn:2: error: press: name:Button is already pressed"},
    // app.
    {"AppBackgroundPausesTheGame",
     "set name:Panel Gauge.Frames 0\napp background\nframes 3\nexpect field name:Panel Gauge.Frames 3\nwait 0.1", 2,
     "lab.scn:5: error: wait: the game is paused (it is in the background)"},
    {"AppForegroundResumes", "app background\napp foreground\nwait 0.1", 0, "passed"},
    {"AppUsage", "app minimise", 2, "app: expected background or foreground, got \"minimise\""},
    // key and pad.
    {"KeyTapIsOneFrameDown",
     "key tap Space\nexpect field name:Probe KeyProbe.SpaceDowns 1\nexpect field name:Probe KeyProbe.SpaceFrames "
     "1\nexpect field name:Probe KeyProbe.SpaceHeld false",
     0, "(4 commands, 2 frames)"},
    {"KeyDownHoldsUntilUp",
     "key down space\nframes 3\nexpect field name:Probe KeyProbe.SpaceHeld true\nkey up SPACE\n"
     "expect field name:Probe KeyProbe.SpaceFrames 4\nexpect field name:Probe KeyProbe.SpaceDowns 1",
     0, "passed"},
    {"KeyUnknown", "key tap Hyper", 2, "key: there is no key \"Hyper\" (keys: Space, Enter, Escape,"},
    {"KeyUpWithoutDown", "key up Space", 2, "key up: Space is not down"},
    {"KeyDownTwice", "key down Enter\nkey tap Enter", 2, "lab.scn:2: error: key tap: Enter is already down"},
    {"KeyUsage", "key press Space", 2, "usage: key down|up|tap NAME"},
    {"PadTapConnectsThePad",
     "pad tap A\nexpect field name:Probe KeyProbe.PadADowns 1\nexpect field name:Probe KeyProbe.PadConnected true", 0,
     "passed"},
    {"PadDownAndUp", "pad down a\npad up A\nexpect field name:Probe KeyProbe.PadADowns 1", 0, "passed"},
    {"PadAxisHoldsItsPosition", "pad axis RightTrigger 0.75\nframes 2\nexpect field name:Probe KeyProbe.Trigger 0.75",
     0, "passed"},
    {"PadTriggerIsNotNegative", "pad axis LeftTrigger -0.5", 2, "\"-0.5\" is not a position from 0 to 1"},
    {"PadStickOutOfRange", "pad axis LeftX 1.5", 2, "\"1.5\" is not a position from -1 to 1"},
    {"PadUnknownAxis", "pad axis Wheel 0", 2, "there is no axis \"Wheel\" (axes: LeftX, LeftY,"},
    {"PadUnknownButton", "pad tap Z", 2, "pad: there is no button \"Z\" (buttons: A, B, X, Y, Start,"},
    {"PadUsage", "pad A", 2, "usage: pad down|up|tap BUTTON, or pad axis AXIS VALUE"},
    // A bare word stands for its text where the field is a string.
    {"BareWordForAStringRecord", "record LevelName DragTrack\nexpect record LevelName DragTrack", 0, "passed"},
    {"BareWordDiffers", "record LevelName Runway\nexpect record LevelName Tunnel", 1, "(actual: \"Runway\")"},
    {"BareWordForAnIntRecord", "record PlayerIndex two", 2, "record: \"two\" is not a value"},
    {"BareWordExpectedOfAnIntRecord", "expect record PlayerIndex two", 2, "expect record: \"two\" is not a value"},
    {"BareWordForAStringField", "set name:Panel Gauge.Title Garage\nexpect field name:Panel Gauge.Title Garage", 0,
     "passed"},
    {"BareWordExpectedOfAnIntField", "expect field name:Panel Gauge.Laps banana", 2,
     "expect field: \"banana\" is not a value"},
    // set and print.
    {"SetEachKind",
     "set name:Panel Gauge.Title \"Hi there\"\nset name:Panel Gauge.Flag true\nset name:Panel Gauge.Speed 3\nset "
     "name:Panel Gauge.Tint \"00FF00FF\"\n"
     "expect field name:Panel Gauge.Title \"Hi there\"\nexpect field name:Panel Gauge.Flag true\nexpect field "
     "name:Panel Gauge.Speed 3.0\nexpect field name:Panel Gauge.Tint \"00FF00FF\"",
     0, "passed"},
    {"SetAndExpectAVector",
     "set name:Panel Transform.position (1, 2.5, -3)\nexpect field name:Panel Transform.position (1,2.5,-3)\n"
     "expect field path:Panel/Inner Transform.position (1.0, 2.5, -3.0)\nexpect field name:Panel Transform.localScale "
     "(1, 1, 1)",
     0, "passed"},
    {"VectorDiffers", "expect field name:Panel Transform.position (0, 0, 1)", 1, "(actual: (0.0, 0.0, 0.0))"},
    {"VectorMalformed", "set name:Panel Transform.position (1, x, 3)", 2, "set: \"(1, x, 3)\" is not a value"},
    {"VectorTooLong", "set name:Panel Transform.position (1, 2, 3, 4)", 2, "is not a value"},
    {"VectorNotClosed", "set name:Panel Transform.position (1, 2", 2, "a vector ( ... ) is not closed"},
    {"SetListEntry", "set name:Panel Gauge.Cars[0] none\nexpect exists field:Gauge.Cars[0] false", 0, "passed"},
    {"SetWrongKind", "set name:Panel Gauge.Laps \"many\"", 2, "set: \"many\" does not fit Gauge.Laps"},
    {"SetReadOnly", "set name:Panel Gauge.Android true", 2, "does not fit Gauge.Android (or it cannot be written)"},
    {"SetUnknownField", "set name:Panel Gauge.Nope 1", 2, "set: Gauge has no field Nope"},
    {"SetUnknownComponent", "set name:Panel Wheel.Grip 1", 2, "set: Panel has no component Wheel"},
    {"SetNeedsClassDotField", "set name:Panel Laps 1", 2, "expected CLASS.FIELD, got \"Laps\""},
    {"SetNotAValue", "set name:Panel Gauge.Laps banana", 2, "set: \"banana\" is not a value"},
    {"PrintUsage", "print name:Panel", 2, "usage: print TARGET CLASS.FIELD"},
    {"PrintUnknownField", "print name:Panel Gauge.Nope", 2, "print: Gauge has no field Nope"},
    // expect field.
    {"FloatsEqualWithinTolerance", "set name:Panel Gauge.Speed 1.00005\nexpect field name:Panel Gauge.Speed 1.0", 0,
     "passed"},
    {"FloatsDifferBeyondTolerance", "set name:Panel Gauge.Speed 1.001\nexpect field name:Panel Gauge.Speed 1.0", 1,
     "(actual: 1.001)"},
    {"IntMatchesARange", "set name:Panel Gauge.Laps 20\nexpect field name:Panel Gauge.Laps 10..20", 0, "passed"},
    {"FloatOutsideARange", "set name:Panel Gauge.Speed 1.6\nexpect field name:Panel Gauge.Speed 0.5..1.5", 1,
     "expect field name:Panel Gauge.Speed 0.5..1.5 (actual: 1.6)"},
    {"EmptyRange", "expect field name:Panel Gauge.Speed 5..1", 2, "the range 5..1 is empty"},
    {"StringIsNotANumber", "expect field name:Panel Gauge.Title 3", 1, "(actual: \"Lab\")"},
    {"ListEntry", "expect field name:Panel Gauge.Cars[1] none", 1, "(actual: object:CarB)"},
    {"ListIndexOutOfRange", "expect field name:Panel Gauge.Cars[2] none", 2, "Gauge.Cars[2]: the list has 2 entries"},
    // expect active, exists, label, scene, log.
    {"ActiveSeesInactiveObjects", "expect active name:Hidden false\nexpect active name:Panel true", 0, "passed"},
    {"ActiveFails", "expect active name:Panel false", 1, "expect active name:Panel false (actual: true)"},
    {"ActiveOfNothing", "expect active name:Ghost false", 2, "no object matches name:Ghost"},
    {"ActiveNeedsABool", "expect active name:Panel maybe", 2, "expected true or false, got \"maybe\""},
    {"ExistsTrueAndFalse", "expect exists name:Ghost false\nexpect exists name:Hidden true", 0, "passed"},
    {"ExistsFails", "expect exists name:Panel false", 1, "(actual: true)"},
    {"ExistsFollowsDestroy", "load Other\nexpect exists name:Panel false", 0, "passed"},
    {"LabelWithoutMarkup", "expect label name:Title \"Lap 1\"", 0, "passed"},
    {"LabelWithMarkup", "expect label name:Title \"[FF0000FF]Lap 1[-]\"", 0, "passed"},
    {"LabelDiffers", "expect label name:Title \"Lap 2\"", 1, "(actual: \"[FF0000FF]Lap 1[-]\")"},
    {"LabelMissing", "expect label name:Panel \"x\"", 2, "Panel has no component Label"},
    {"SceneDiffers", "expect scene Other", 1, "expect scene Other (actual: \"Lab\")"},
    {"LogContains", "send name:Panel Shout\nexpect log \"engine hot\"", 0, "passed"},
    {"LogMissing", "expect log \"never said\"", 1, "expect log \"never said\" (actual: no log line contains it)"},
    {"ExpectNothing", "expect", 2, "an expectation is missing"},
    {"ExpectUnknownKind", "expect weather sunny", 2, "\"weather\" is not something to expect"},
    {"ExpectWrongArity", "expect scene", 2, "usage: expect scene NAME"},
    // Targets.
    {"PathFromARoot", "expect active path:Panel/Inner/Deep true\nexpect active path:Panel true", 0, "passed"},
    {"PathMissingStep", "expect active path:Panel/Outer/Deep true", 2, "no object matches path:Panel/Outer/Deep"},
    {"TagSeesActiveObjectsOnly", "send tag:Secret AddLap", 2, "no object matches tag:Secret"},
    {"TagForExists", "expect exists tag:Secret true", 0, "passed"},
    {"TypeNthInCreationOrder",
     "set type:Gauge#2 Gauge.Laps 7\nexpect field name:CarA Gauge.Laps 7\nexpect field type:Gauge Gauge.Title \"Lab\"",
     0, "passed"},
    {"TypeOrdinalTooLarge", "send type:Gauge#9 AddLap", 2, "no object matches type:Gauge#9"},
    {"TypeOrdinalFromOne", "send type:Gauge#0 AddLap", 2, "\"0\" after # is not a number from 1"},
    {"FieldTargetReachesInactiveObjects", "expect active field:Gauge.Target false", 0, "passed"},
    {"FieldTargetPastTheListEnd", "expect exists field:Gauge.Cars[2] false", 0, "passed"},
    {"FieldTargetListEntry", "send field:Gauge.Cars[1] AddLap\nexpect field name:CarB Gauge.Laps 1", 0, "passed"},
    {"FieldTargetOfNthComponent", "expect exists field:Gauge#2.Target false", 0, "passed"},
    {"FieldTargetNotAReference", "send field:Gauge.Title AddLap", 2,
     "Gauge.Title is a string, not an object reference"},
    {"FieldTargetEmptyReference", "send field:Gauge#3.Target AddLap", 2, "Gauge#3.Target refers to no object"},
    {"UnknownTargetKind", "send id:Panel AddLap", 2, "\"id:\" is not a kind of target"},
    {"NotATarget", "send Panel AddLap", 2, "\"Panel\" is not a target"},
    {"ScreenshotNeedsAPath", "screenshot", 2, "usage: screenshot PATH"},
    {"SeedUsage", "seed", 2, "usage: seed N"},
    // The game quitting ends the frames a script can run.
    {"QuitStopsFrames", "send name:Panel QuitGame\nexpect scene Lab\nframes 1", 1,
     "lab.scn:3: expectation failed: the game has quit"},
};

// The row's name becomes the test's name, and gtest accepts only unique names made of letters,
// digits and underscores, so a new row needs a name of that form that no other row has.
INSTANTIATE_TEST_SUITE_P(Commands, ScriptCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

TEST_F(ScriptDriver, PrintWritesTheValueWithFileAndLine) {
    // Each printed line carries the position of its own "print" command, hence 2 and 3 below. A
    // reference is shown as object:NAME and a list in square brackets.
    ASSERT_EQ(Run("send name:Panel AddLap\nprint name:Panel Gauge.Laps\nprint name:Panel Gauge.Cars"), 0);
    EXPECT_NE(output.find("lab.scn:2: name:Panel Gauge.Laps = 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("lab.scn:3: name:Panel Gauge.Cars = [object:CarA, object:CarB]\n"), std::string::npos)
        << output;
}

TEST_F(ScriptDriver, SeedMakesDrawsRepeat) {
    // The expected value is drawn here instead of being written down, so the test does not depend
    // on how the generator works. Seeding with 1 afterwards moves the generator away, and the
    // script's own "seed 42" has to bring it back to the same first draw.
    Random::Seed(42);
    const int expected = Random::Range(0, 1000);
    Random::Seed(1);
    ASSERT_EQ(Run("seed 42\nsend name:Panel Roll\nexpect field name:Panel Gauge.Laps " + std::to_string(expected)), 0)
        << report;
}

TEST_F(ScriptDriver, ScreenshotWithoutWindowWritesANoteAndNoFile) {
    auto path = std::filesystem::temp_directory_path() / "shiftlight_script_shot.png";
    // A picture left by an earlier run would make the check for its absence fail.
    std::filesystem::remove(path);
    ASSERT_EQ(Run("screenshot " + path.string()), 0) << report;
    EXPECT_FALSE(std::filesystem::exists(path));
    // Without a window the command still succeeds, so the log line is the only sign that no
    // picture was taken.
    EXPECT_TRUE(Log::Contains("screenshot " + path.string() + ": no window back end"));
}

// Stands in for the window: screenshots are written when a frame is presented.
struct FakeWindow : PresentationBackend {
    bool open = true;
    int presents = 0;
    // A path waits in requested until the next Present moves it to written, so a test can tell a
    // screenshot that was asked for from one that was delivered.
    std::vector<std::string> requested, written;
    // False tells the runner that the window has been closed, which ends the frames a script can
    // run.
    bool PumpEvents() override { return open; }
    void Present() override {
        ++presents;
        written.insert(written.end(), requested.begin(), requested.end());
        // Emptied after the copy, so that each request is written once and not again with every
        // later frame.
        requested.clear();
    }
    bool RequestScreenshot(const std::string& path) override {
        requested.push_back(path);
        return true;
    }
};

TEST_F(ScriptDriver, ScreenshotWithAWindowPresentsTheNextFrame) {
    FakeWindow window;
    Application::SetBackend(&window);
    // The screenshot is the last command, so no later command would present a frame for it. The
    // runner has to run one more itself: two from "frames 2" and one for the picture make the 3
    // presents checked below.
    const int code = Run("frames 2\nscreenshot garage.png");
    // The backend is a local object, so it is detached before it goes out of scope. The exit code
    // is kept in a variable so that this happens before any check.
    Application::SetBackend(nullptr);
    EXPECT_EQ(code, 0) << report;
    EXPECT_EQ(window.written, std::vector<std::string>{"garage.png"}) << "a script may end on a screenshot";
    EXPECT_EQ(window.presents, 3);
}

TEST_F(ScriptDriver, AClosedWindowEndsTheFrames) {
    FakeWindow window;
    window.open = false;
    Application::SetBackend(&window);
    const int code = Run("expect scene Lab\nframes 1");
    Application::SetBackend(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_NE(report.find("lab.scn:2: expectation failed: the window was closed"), std::string::npos) << report;
}

TEST_F(ScriptDriver, FailureStopsTheScript) {
    EXPECT_EQ(Run("expect scene Other\nsend name:Panel AddLap"), 1);
    // Had the runner gone on after the failed first line, AddLap would have made this 1.
    EXPECT_EQ(PanelGauge()->Laps, 0);
}

TEST_F(ScriptDriver, MissingFileIsAnError) {
    // Uses a runner of its own because Run passes text, while these checks are about RunFile
    // opening a path. The same runner serves for all the calls, and Report speaks of the latest
    // one.
    ScriptRunner runner(engine);
    runner.SetOutput([](const std::string&) {});
    EXPECT_EQ(runner.RunFile("/nonexistent/dir/none.scn"), 2);
    EXPECT_EQ(runner.Report(), "/nonexistent/dir/none.scn: error: no such file");
    EXPECT_EQ(runner.RunFile("nowhere/none.scn"), 2);
    // For a relative path the report also says where it looked. That folder depends on where the
    // tests are started, so only the text up to its leading slash is compared.
    EXPECT_NE(runner.Report().find("nowhere/none.scn: error: no such file (looked for in /"), std::string::npos)
        << runner.Report();
    // A folder reads as nothing at all: it must not pass as an empty script.
    EXPECT_EQ(runner.RunFile(std::filesystem::temp_directory_path().string()), 2);
    EXPECT_NE(runner.Report().find("error: this is a folder, not a script"), std::string::npos) << runner.Report();
    // A device would be read for ever.
    EXPECT_EQ(runner.RunFile("/dev/zero"), 2);
    EXPECT_EQ(runner.Report(), "/dev/zero: error: this is not a file");
}

}  // namespace
}  // namespace sl
