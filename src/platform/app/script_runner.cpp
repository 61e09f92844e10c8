/*
 * Runs a script against a live engine: each line is split into words, looked up in a command table
 * and executed, and commands that take time advance the game frame by frame through one step
 * method. An error or a failed expectation is thrown from any depth and caught in one place, which
 * turns it into the report and the exit code. Conditions are parsed into closures, so `expect` can
 * check one once and `until` can check it again after each frame. Pressed widgets, the line number
 * and the frame count belong to one run and are reset when the next begins.
 */
#include "platform/app/script_runner.h"

#include "platform/app/application.h"
#include "platform/app/script_devices.h"
#include "platform/app/script_lexer.h"
#include "platform/app/script_record.h"
#include "platform/app/script_target.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_slot.h"
#include "platform/prefs/profile_store.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace sl {
namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kScriptError = 2;
constexpr double kTimeSlack = 1e-4;  // seconds; absorbs float rounding of frame times
constexpr float kFieldTolerance = 1e-4f;

// Ends the run: a failed expectation (1) or an error in the script (2).
struct ScriptStop {
    int code;
    std::string reason;
};

// Throwing lets a helper deep inside a command end the run, so the handlers pass no error codes
// around. ScriptStop is no std::exception, so the handler for driver faults in Run does not catch
// it.
[[noreturn]] void Error(std::string reason) { throw ScriptStop{kScriptError, std::move(reason)}; }
[[noreturn]] void Failure(std::string reason) { throw ScriptStop{kFailed, std::move(reason)}; }

struct Line {
    int number = 0;
    std::vector<ScriptToken> words;
    // Rebuilds the words for messages, from `from` up to but not including `to`, with quotes put
    // back and one blank between words. Escapes and the original spacing are lost.
    std::string Text(size_t from = 0, size_t to = std::string::npos) const {
        std::string s;
        for (size_t i = from; i < words.size() && i < to; ++i) {
            if (!s.empty()) s += ' ';
            s += words[i].quoted ? "\"" + words[i].text + "\"" : words[i].text;
        }
        return s;
    }
};

// What an expectation compares against: one value, or a closed numeric range. A word without quotes
// also stands for its own text where the actual value is a string (`expect record GameType Mission`).
struct Expected {
    Value value;
    bool range = false;
    double low = 0, high = 0;
    std::optional<std::string> bareWord;
    bool parsed = true;  // false: the word is no value literal, so it can only match a string

    // The bare word can be read without a test here: quoted words parse as strings, so `parsed` is
    // false just for words without quotes, and those have it set.
    std::string ToString() const {
        if (!parsed) return *bareWord;
        return range ? Value(low).ToString() + ".." + Value(high).ToString() : value.ToString();
    }
    bool Matches(const Value& actual) const {
        // Text is compared before the parsed value, so a bare `5` matches both the string "5" and
        // the integer 5, and a bare `none` matches the text "none".
        if (bareWord && actual.kind() == Value::Kind::String) return actual.AsString() == *bareWord;
        if (!parsed) return false;
        if (!range) return actual.Equals(value, kFieldTolerance);
        if (!actual.IsNumber()) return false;
        double a = actual.AsFloat();
        // Both ends are widened by the tolerance: `10..20` accepts 20.00005 but not 20.001.
        return a >= low - kFieldTolerance && a <= high + kFieldTolerance;
    }
};

std::string NotAValue(const ScriptToken& t, const std::string& what) {
    return what + ": \"" + t.text +
           "\" is not a value (an integer, a float with a dot, true, false, \"text\", none or (x, y, z))";
}

Value ParseValueWord(const ScriptToken& t, const std::string& what) {
    Value v;
    if (!ParseScriptValue(t, v)) Error(NotAValue(t, what));
    return v;
}

Expected ParseExpected(const ScriptToken& t, const std::string& what) {
    Expected e;
    // `0.5..1.5` splits at index 3 into 0.5 and 1.5. A bare word with two dots in a row is taken
    // as a range or refused, so such text has to be quoted to be compared as a string.
    if (size_t dots = t.text.find(".."); !t.quoted && dots != std::string::npos) {
        if (!ParseScriptFloat(t.text.substr(0, dots), e.low) || !ParseScriptFloat(t.text.substr(dots + 2), e.high))
            Error(what + ": \"" + t.text + "\" is not a range like 10..20 or 0.5..1.5");
        if (e.low > e.high) Error(what + ": the range " + t.text + " is empty");
        e.range = true;
        return e;
    }
    if (!t.quoted) e.bareWord = t.text;
    // A word that is no literal is not an error yet, because it may still match a string. The
    // caller decides once it knows the kind of the actual value.
    e.parsed = ParseScriptValue(t, e.value);
    return e;
}

// A value for a field that holds `current`: a word without quotes is the text itself for a string
// field (`record GameType Mission`), and a value literal otherwise.
Value ParseValueFor(const Value& current, const ScriptToken& t, const std::string& what) {
    // A bare `5` written to a string field is therefore the text "5", not a number that the field
    // would have to convert.
    if (!t.quoted && current.kind() == Value::Kind::String) return Value(t.text);
    return ParseValueWord(t, what);
}

bool ParseBoolWord(const ScriptToken& t, bool& out) {
    if (t.quoted || (t.text != "true" && t.text != "false")) return false;
    out = t.text == "true";
    return true;
}

double ParseSeconds(const ScriptToken& t, const std::string& what) {
    double s = 0;
    // The finite test catches a digit string so long that it parses as infinity, which would make
    // a wait endless.
    if (t.quoted || !ParseScriptFloat(t.text, s) || s < 0 || !std::isfinite(s))
        Error(what + ": \"" + t.text + "\" is not a number of seconds");
    return s;
}

// Label texts may carry colour mark-up ("[FF0000FF]100[-]"); scripts may compare with or without it.
std::string StripColourMarkup(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[') {
            if (s.compare(i, 3, "[-]") == 0) {
                // Two steps here and one from the loop pass the three characters of `[-]`.
                i += 2;
                continue;
            }
            size_t close = s.find(']', i);
            if (close != std::string::npos && (close - i - 1 == 6 || close - i - 1 == 8)) {
                bool hex = true;
                for (size_t k = i + 1; k < close; ++k) hex &= std::isxdigit(static_cast<unsigned char>(s[k])) != 0;
                if (hex) {
                    i = close;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// The two key-value stores scripts reach: `pref` is the profile store, `plain` the plain one.
struct Store {
    const char* command;
    bool profile;
    // Fetched on each use, so a Store copied into a condition holds no reference to a slot and
    // reads what is stored at the time of the check.
    PrefSlot& Slot() const { return profile ? ProfileSlot() : PlainSlot(); }
    const PrefValue* Find(const std::string& key) const { return Slot().cache.Find(key); }
};

Value PrefToValue(const PrefValue& p) {
    switch (p.type) {
        case PrefType::Int:
            return Value(p.i);
        case PrefType::Float:
            return Value(p.f);
        case PrefType::String:
            return Value(p.s);
    }
    return {};
}

std::string PrefActual(const PrefValue* p) { return p ? PrefToValue(*p).ToString() : "absent"; }

// The outcome of checking a condition once. `Unresolved` is a condition that cannot be checked yet
// (its target matches nothing): an error for `expect`, not yet true for `until`.
struct Check {
    enum State { Held, NotHeld, Unresolved, Broken } state;  // Broken: it can never be checked
    // What was found when the state is Held or NotHeld, and the reason when it is Unresolved or
    // Broken. Expect and Until put it into their messages as it is.
    std::string actual;
};

using Condition = std::function<Check()>;

}  // namespace

struct ScriptRunner::Impl {
    Engine& engine;
    // Seconds per frame, from the constructor or the last `frame-dt`. Run does not reset it, so a
    // change carries over to the next script on the same runner.
    float frameDt;
    std::function<void(const std::string&)> out;
    std::string file;
    std::string report;
    long frames = 0;
    int line = 0;
    struct Press {
        int finger;
        Vector2 pixels;
    };
    // Keyed by the target word as the script wrote it, so `release` must spell the target as
    // `press` did. The stored pixels are the fallback for lifting the finger.
    std::map<std::string, Press> pressed;
    ScriptDevices devices;

    Impl(Engine& e, float dt) : engine(e), frameDt(dt) {}

    void Print(const std::string& s) {
        if (out)
            out(s);
        else
            std::printf("%s\n", s.c_str());
    }

    // ---- Frames ----

    void Step() {
        // Needing a frame after the game has ended counts as a failed expectation (1), not a
        // script error (2). The quit request is looked at before a frame and not after it, so a
        // script whose last frame asks to quit can still pass.
        if (Application::QuitRequested()) Failure("the game has quit; the script cannot advance any more frames");
        if (!StepFrame(engine, frameDt)) Failure("the window was closed; the script cannot advance any more frames");
        ++frames;
    }

    // ---- Targets ----

    GameObject* Target(const ScriptToken& t, TargetScope scope = TargetScope::Active) {
        // Returns just on success, so the commands use the object without a null check. The lookup
        // is made afresh for each command, and the pointer is not kept across lines.
        TargetLookup r = ResolveScriptTarget(engine, t.text, scope);
        if (r.status != TargetStatus::Found) Error(r.reason);
        return r.object;
    }

    static FieldPath Path(const ScriptToken& t) {
        FieldPath p;
        std::string error;
        if (!ParseFieldPath(t.text, p, error)) Error(error);
        return p;
    }

    // The limits count the command word too: `seed N` is 2 to 2.
    static void Arity(const Line& l, size_t least, size_t most, const char* usage) {
        if (l.words.size() < least || l.words.size() > most) Error(std::string("usage: ") + usage);
    }

    // ---- Conditions (shared by expect and until) ----

    Condition ParseCondition(const Line& l, size_t at) {
        // `at` is the index of the condition's kind and must be at least 1, since the message
        // below names the word before it. Mistakes that show in the text are reported here, before
        // the first check. The closures hold copies of their words, and those with a target look
        // it up on each call, so `until` follows an object that appears or is replaced between
        // frames.
        const auto& w = l.words;
        if (at >= w.size()) Error("an expectation is missing after \"" + w[at - 1].text + "\"");
        const std::string kind = w[at].text;
        // Counting from the kind keeps the numbers the same for both callers: `record FIELD VALUE`
        // is 3 under `expect` and, with its timeout removed, under `until`.
        const size_t n = w.size() - at;  // words of the condition, its kind included
        auto need = [&](size_t count, const char* usage) {
            if (n != count) Error(std::string("usage: ") + usage);
        };
        if (kind == "record") {
            need(3, "expect record FIELD VALUE");
            std::string field = w[at + 1].text;
            if (!ScriptRecord::Has(field)) Error(UnknownRecordField(field));
            Expected e = ParseExpected(w[at + 2], "expect record");
            // A word such as `abc` against a numeric field could not match at any time. Stopping
            // here makes it a script error instead of a failed expectation or a wait for the whole
            // timeout.
            if (Value held; ScriptRecord::Get(field, held) && !e.parsed && held.kind() != Value::Kind::String)
                Error(NotAValue(w[at + 2], "expect record"));
            return [field, e] {
                Value v;
                ScriptRecord::Get(field, v);
                return Check{e.Matches(v) ? Check::Held : Check::NotHeld, v.ToString()};
            };
        }
        if (kind == "pref" || kind == "plain") {
            need(3, kind == "pref" ? "expect pref KEY VALUE|absent" : "expect plain KEY VALUE|absent");
            Store store{kind == "pref" ? "pref" : "plain", kind == "pref"};
            std::string key = w[at + 1].text;
            const ScriptToken& want = w[at + 2];
            // Quoted, "absent" is ordinary text to compare with the stored string.
            if (!want.quoted && want.text == "absent") {
                return [store, key] {
                    const PrefValue* p = store.Find(key);
                    return Check{p ? Check::NotHeld : Check::Held, PrefActual(p)};
                };
            }
            Expected e = ParseExpected(want, "expect " + kind);
            // A vector such as `(1, 2)` has no counterpart in the stores, so it is refused at
            // once. To compare with stored text that looks like such a literal, quote it.
            if (e.parsed && !e.range && !e.value.IsNumber() && e.value.kind() != Value::Kind::String)
                Error("expect " + kind + ": a stored value is an int, a float or a string, not " + e.value.ToString());
            return [store, key, e] {
                const PrefValue* p = store.Find(key);
                // A missing key is NotHeld, not Unresolved, so `expect` fails with "actual:
                // absent" instead of reporting a script error.
                return Check{p && e.Matches(PrefToValue(*p)) ? Check::Held : Check::NotHeld, PrefActual(p)};
            };
        }
        if (kind == "field") {
            need(4, "expect field TARGET CLASS.FIELD VALUE|LOW..HIGH");
            ScriptToken target = w[at + 1];
            FieldPath path = Path(w[at + 2]);
            Expected e = ParseExpected(w[at + 3], "expect field");
            std::string notAValue = NotAValue(w[at + 3], "expect field");
            return [this, target, path, e, notAValue] {
                TargetLookup r = ResolveScriptTarget(engine, target.text);
                if (r.status != TargetStatus::Found) return Check{Check::Unresolved, r.reason};
                Value v;
                std::string why;
                // Separates read failures: a fixed one becomes Broken and ends `until` at once,
                // while another is Unresolved and is tried again on the next frame.
                bool fixed = false;
                if (!ReadScriptField(r.object, path, v, why, &fixed))
                    return Check{fixed ? Check::Broken : Check::Unresolved, why};
                // The kind of the field is known only after a successful read, so the test that
                // `record` makes while parsing has to wait until here.
                if (!e.parsed && v.kind() != Value::Kind::String) return Check{Check::Broken, notAValue};
                return Check{e.Matches(v) ? Check::Held : Check::NotHeld, v.ToString()};
            };
        }
        if (kind == "active" || kind == "exists") {
            need(3, kind == "active" ? "expect active TARGET true|false" : "expect exists TARGET true|false");
            ScriptToken target = w[at + 1];
            bool want = false;
            if (!ParseBoolWord(w[at + 2], want))
                Error("expect " + kind + ": expected true or false, got \"" + w[at + 2].text + "\"");
            // Checked once in advance, because a malformed target matches nothing and `exists X
            // false` would then hold for a mere typing mistake. The Any scope lets both conditions
            // see inactive objects, which `active X false` needs.
            if (TargetLookup r = ResolveScriptTarget(engine, target.text, TargetScope::Any);
                r.status == TargetStatus::Malformed)
                Error(r.reason);
            bool exists = kind == "exists";
            return [this, target, want, exists] {
                TargetLookup r = ResolveScriptTarget(engine, target.text, TargetScope::Any);
                if (exists) {
                    // Not being found is an answer here, so `exists` does not return Unresolved.
                    // For `active` below, a missing object has no state to compare, so it does.
                    bool has = r.status == TargetStatus::Found;
                    return Check{has == want ? Check::Held : Check::NotHeld, has ? "true" : "false"};
                }
                if (r.status != TargetStatus::Found) return Check{Check::Unresolved, r.reason};
                bool active = r.object->ActiveInHierarchy();
                return Check{active == want ? Check::Held : Check::NotHeld, active ? "true" : "false"};
            };
        }
        if (kind == "label") {
            need(3, "expect label TARGET \"TEXT\"");
            ScriptToken target = w[at + 1];
            std::string text = w[at + 2].text;
            return [this, target, text] {
                TargetLookup r = ResolveScriptTarget(engine, target.text);
                if (r.status != TargetStatus::Found) return Check{Check::Unresolved, r.reason};
                Value v;
                std::string why;
                // A read failure is Unresolved here whatever its cause, so `until` keeps trying a
                // label until its timeout.
                if (!ReadScriptField(r.object, FieldPath{"Label", 1, "text", -1}, v, why))
                    return Check{Check::Unresolved, why};
                const std::string& s = v.AsString();
                // Only the label's own text is stripped. With the label "[FF0000FF]100[-]", both
                // that full text and "100" match.
                bool held = s == text || StripColourMarkup(s) == text;
                return Check{held ? Check::Held : Check::NotHeld, v.ToString()};
            };
        }
        if (kind == "scene") {
            need(2, "expect scene NAME");
            std::string name = w[at + 1].text;
            return [this, name] {
                const std::string& s = engine.ActiveSceneName();
                return Check{s == name ? Check::Held : Check::NotHeld, "\"" + s + "\""};
            };
        }
        if (kind == "log") {
            need(2, "expect log \"TEXT\"");
            std::string text = w[at + 1].text;
            return [text] {
                // There is no single actual value to show, so the text describes the failure; it
                // is printed just when the condition does not hold.
                return Check{Log::Contains(text) ? Check::Held : Check::NotHeld, "no log line contains it"};
            };
        }
        Error("\"" + kind +
              "\" is not something to expect (record, pref, plain, field, active, exists, label, scene, log)");
    }

    static std::string UnknownRecordField(const std::string& field) {
        std::string known;
        for (const auto& n : ScriptRecord::Names()) known += (known.empty() ? "" : ", ") + n;
        return "the race setup record has no field \"" + field + "\"" +
               (known.empty() ? " (no fields are registered)" : " (fields: " + known + ")");
    }

    // ---- Commands ----

    void Seed(const Line& l) {
        Arity(l, 2, 2, "seed N");
        long long n = 0;
        if (l.words[1].quoted || !ParseScriptInt(l.words[1].text, n) || n < 0)
            Error("seed: \"" + l.words[1].text + "\" is not a whole number");
        // n is not negative here, so the conversion keeps its value. The parser has already
        // refused numbers beyond the signed 64-bit range.
        Random::Seed(static_cast<uint64_t>(n));
    }

    void Platform(const Line& l) {
        Arity(l, 2, 2, "platform android|desktop");
        const std::string& p = l.words[1].text;
        if (p == "android")
            Application::SetPlatform(PlatformKind::Android);
        else if (p == "desktop")
            Application::SetPlatform(PlatformKind::Desktop);
        else
            Error("platform: expected android or desktop, got \"" + p + "\"");
    }

    void FrameDt(const Line& l) {
        Arity(l, 2, 2, "frame-dt SECONDS");
        double s = ParseSeconds(l.words[1], "frame-dt");
        if (!ValidFrameTime(s)) Error(std::string("frame-dt: ") + FrameTimeRule());
        frameDt = static_cast<float>(s);
    }

    void Load(const Line& l) {
        Arity(l, 2, 2, "load SCENE");
        const std::string& scene = l.words[1].text;
        // An unknown name is caught before the engine is touched, and the message lists the scenes
        // that exist.
        if (!SceneRegistry::Has(scene)) {
            std::string known;
            for (const auto& n : SceneRegistry::Names()) known += (known.empty() ? "" : ", ") + n;
            Error("load: there is no scene \"" + scene + "\" (scenes: " + known + ")");
        }
        engine.LoadSceneNow(scene);
        // One frame runs before the next command, so a script's first look at the scene comes
        // after that frame, and each `load` adds one to the frame count.
        Step();
    }

    void WaitScaled(const Line& l) {
        Arity(l, 2, 2, "wait SECONDS");
        double seconds = ParseSeconds(l.words[1], "wait");
        double passed = 0;
        // Adds up scaled game time. With frames of 0.02f, fifty of them sum to about 0.99999998,
        // and without the slack `wait 1` would run a 51st. `wait 0` runs no frame.
        while (passed + kTimeSlack < seconds) {
            // With no game time passing, the sum would stop growing and the loop would not end.
            // Both tests are repeated before each frame because the frame before may have stopped
            // the clock or paused the game.
            if (Time::timeScale <= 0)
                Error("wait: the time scale is 0, so game time does not pass (use waitreal or frames)");
            if (engine.Paused())
                Error(std::string("wait: the game is paused (") +
                      (engine.PausedBy(PauseCause::Ad) ? "an ad is on screen" : "it is in the background") +
                      "), so game time does not pass (use waitreal, frames or until)");
            Step();
            passed += Time::deltaTime;
        }
    }

    void WaitReal(const Line& l) {
        Arity(l, 2, 2, "waitreal SECONDS");
        double seconds = ParseSeconds(l.words[1], "waitreal");
        // Counts unscaled time, so a time scale of 0 does not hold it up, and it has no need of
        // the tests that `wait` makes.
        for (double passed = 0; passed + kTimeSlack < seconds; passed += Time::unscaledDeltaTime) Step();
    }

    void Frames(const Line& l) {
        Arity(l, 2, 2, "frames N");
        long long n = 0;
        if (l.words[1].quoted || !ParseScriptInt(l.words[1].text, n) || n < 0)
            Error("frames: \"" + l.words[1].text + "\" is not a count of frames");
        for (long long i = 0; i < n; ++i) Step();
    }

    void Until(const Line& l) {
        // The shortest form is the command, a one-word kind and the timeout; whether the kind has
        // all its words is tested by ParseCondition.
        if (l.words.size() < 3) Error("usage: until CONDITION TIMEOUT");
        double timeout = ParseSeconds(l.words.back(), "until");
        // Works on a copy without the timeout, so the condition has the same shape as under
        // `expect`. The original line still supplies the timeout for the message.
        Line cond = l;
        cond.words.pop_back();
        Condition check = ParseCondition(cond, 1);
        // The check comes before the frame, so a condition that already holds costs none and a
        // timeout of 0 means a single check. With frames of 0.5 s and a timeout of 1, it checks at
        // 0, 0.5 and 1 and gives up after two frames.
        for (double passed = 0;; passed += Time::unscaledDeltaTime) {
            Check c = check();
            if (c.state == Check::Held) return;
            if (c.state == Check::Broken) Error(c.actual);
            // An Unresolved condition also ends here, as a failure with its reason given as the
            // actual value.
            if (passed + kTimeSlack >= timeout)
                Failure("until " + cond.Text(1) + ": not met within " + l.words.back().text +
                        " s (actual: " + c.actual + ")");
            Step();
        }
    }

    void Expect(const Line& l) {
        Condition check = ParseCondition(l, 1);
        Check c = check();
        // A condition that cannot be checked ends with code 2, and one that was checked and found
        // false with code 1.
        if (c.state == Check::Unresolved || c.state == Check::Broken) Error(c.actual);
        if (c.state == Check::NotHeld) Failure(l.Text() + " (actual: " + c.actual + ")");
    }

    void Record(const Line& l) {
        Arity(l, 3, 3, "record FIELD VALUE");
        const std::string& field = l.words[1].text;
        if (!ScriptRecord::Has(field)) Error(UnknownRecordField(field));
        // Read first for its kind alone: a string field takes a bare word as text, another field
        // needs a literal.
        Value held;
        ScriptRecord::Get(field, held);
        Value v = ParseValueFor(held, l.words[2], "record");
        if (!ScriptRecord::Set(field, v)) Error("record: " + v.ToString() + " does not fit " + field);
    }

    void WriteStore(const Line& l) {
        const bool profile = l.words[0].text == "pref";
        Store store{profile ? "pref" : "plain", profile};
        const std::string cmd = store.command;
        Arity(l, 4, 4, profile ? "pref KEY int|float|string VALUE" : "plain KEY int|string VALUE");
        const std::string& key = l.words[1].text;
        const std::string& type = l.words[2].text;
        const ScriptToken& word = l.words[3];
        PrefType t;
        // Plain keys hold no floats, and the Float case below depends on this refusal.
        if (!ParsePrefTypeName(type, t) || (!profile && t == PrefType::Float))
            Error(cmd + ": expected " + (profile ? "int, float or string" : "int or string") + ", got \"" + type +
                  "\"" + (profile ? "" : " (plain keys hold no floats)"));
        // Tested before anything is written, so a mismatch leaves the key as it was: on a key that
        // holds an int, `string 3` is an error.
        if (const PrefValue* held = store.Find(key); held && held->type != t)
            Error(cmd + ": " + key + " holds " + PrefTypeName(held->type) + " " + held->ToString() +
                  "; a key keeps one type");
        long long i = 0;
        double f = 0;
        switch (t) {
            case PrefType::Int:
                // The range is tested on the 64-bit value, before the narrowing cast could change
                // it.
                if (word.quoted || !ParseScriptInt(word.text, i) || i < INT32_MIN || i > INT32_MAX)
                    Error(cmd + ": \"" + word.text + "\" is not an int");
                profile ? ProfileStore::SetInt(key, static_cast<int>(i)) : PlainPrefs::SetInt(key, static_cast<int>(i));
                break;
            case PrefType::Float:
                if (word.quoted || !ParseScriptFloat(word.text, f))
                    Error(cmd + ": \"" + word.text + "\" is not a float");
                // No choice of store is needed: a float for a plain key has been refused above.
                ProfileStore::SetFloat(key, static_cast<float>(f));
                break;
            case PrefType::String:
                // The type is given, so a word without blanks needs no quotes ("Yes", "Built").
                profile ? ProfileStore::SetString(key, word.text) : PlainPrefs::SetString(key, word.text);
                break;
        }
    }

    void Send(const Line& l) {
        Arity(l, 3, 4, "send TARGET MESSAGE [VALUE]");
        GameObject* o = Target(l.words[1]);
        const std::string& message = l.words[2].text;
        Value arg = l.words.size() == 4 ? ParseValueWord(l.words[3], "send") : Value();
        // The components are searched first so that a misspelt message stops the script. A
        // component that is being destroyed does not count as a receiver.
        bool receiver = false;
        for (const auto& c : o->Components())
            receiver |= !c->IsDestroying() && c->Type().FindMessage(message) != nullptr;
        if (!receiver) Error("send: no component on " + l.words[1].text + " receives \"" + message + "\"");
        if (!o->ActiveInHierarchy()) Error("send: " + l.words[1].text + " is inactive and receives no messages");
        o->SendMessage(message, arg);
    }

    Vector2 WidgetPixels(const ScriptToken& target, GameObject* o, const char* cmd) {
        // The widget is located in canvas coordinates and the touch queue is fed pixels, so the
        // centre is converted. It is valid for the layout at this moment, which is why the callers
        // ask just before they push the touch.
        Vector2 centre;
        if (!Input::LocateWidget(o, centre))
            Error(std::string(cmd) + ": " + target.text + " has no widget to touch (no UI widget is found on it)");
        return Input::CanvasToPixels(centre);
    }

    // Returns the lowest number that no pressed widget holds: with 0 and 2 in use it gives 1. This
    // keeps a tap from disturbing a held press.
    int FreeFinger() const {
        for (int f = 0;; ++f) {
            bool used = false;
            for (const auto& [k, p] : pressed) used |= p.finger == f;
            if (!used) return f;
        }
    }

    void Tap(const Line& l) {
        Arity(l, 2, 2, "tap TARGET");
        GameObject* o = Target(l.words[1]);
        Vector2 px = WidgetPixels(l.words[1], o, "tap");
        int finger = FreeFinger();
        // The finger goes down and up in separate frames, so the game has a frame with the touch
        // held. The second frame lets it handle the release before the next command. The finger is
        // not recorded, as it is lifted again within this command.
        Input::PushTouch(finger, TouchPhase::Began, px);
        Step();
        Input::PushTouch(finger, TouchPhase::Ended, px);
        Step();
    }

    void PressWidget(const Line& l) {
        Arity(l, 2, 2, "press TARGET");
        // A second press under the same name would overwrite the entry and lose the number of the
        // finger that is down.
        if (pressed.count(l.words[1].text)) Error("press: " + l.words[1].text + " is already pressed");
        GameObject* o = Target(l.words[1]);
        Vector2 px = WidgetPixels(l.words[1], o, "press");
        int finger = FreeFinger();
        pressed[l.words[1].text] = {finger, px};
        Input::PushTouch(finger, TouchPhase::Began, px);
        Step();
    }

    void ReleaseWidget(const Line& l) {
        Arity(l, 2, 2, "release TARGET");
        auto it = pressed.find(l.words[1].text);
        if (it == pressed.end()) Error("release: " + l.words[1].text + " was not pressed");
        // Copied because erasing the entry invalidates the iterator, and the finger and its
        // fallback position are still needed below.
        Press p = it->second;
        pressed.erase(it);
        // The finger lifts where the widget is now, or where it went down when the widget is gone.
        TargetLookup r = ResolveScriptTarget(engine, l.words[1].text);
        Vector2 centre;
        if (r.status == TargetStatus::Found && Input::LocateWidget(r.object, centre))
            p.pixels = Input::CanvasToPixels(centre);
        Input::PushTouch(p.finger, TouchPhase::Ended, p.pixels);
        Step();
    }

    // The application sent to the background and back, as a minimised window or an Android app.
    void AppCommand(const Line& l) {
        Arity(l, 2, 2, "app background|foreground");
        const std::string& what = l.words[1].text;
        if (what != "background" && what != "foreground")
            Error("app: expected background or foreground, got \"" + what + "\"");
        // Runs no frame itself. While the engine reports that it is paused, `wait` refuses to run,
        // but `waitreal`, `frames` and `until` go on.
        engine.AppPause(what == "background");
    }

    void KeyCommand(const Line& l) {
        // The device code returns a reason instead of throwing, and it is turned into a stop here.
        // Its frames go through Step, so they are counted and notice a quit or a closed window.
        if (std::string error = devices.Key(l.words, [this] { Step(); }); !error.empty()) Error(error);
    }

    void PadCommand(const Line& l) {
        if (std::string error = devices.Pad(l.words, [this] { Step(); }); !error.empty()) Error(error);
    }

    void Set(const Line& l) {
        Arity(l, 4, 4, "set TARGET CLASS.FIELD VALUE");
        GameObject* o = Target(l.words[1]);
        FieldPath path = Path(l.words[2]);
        Value held;
        std::string why;
        // The result is ignored because the read serves only to learn the kind of the field.
        // Whether the value can be stored is decided by the write below.
        ReadScriptField(o, path, held, why);
        Value v = ParseValueFor(held, l.words[3], "set");
        if (!WriteScriptField(o, path, v, why)) Error("set: " + why);
    }

    void PrintField(const Line& l) {
        Arity(l, 3, 3, "print TARGET CLASS.FIELD");
        GameObject* o = Target(l.words[1]);
        FieldPath path = Path(l.words[2]);
        Value v;
        std::string why;
        if (!ReadScriptField(o, path, v, why)) Error("print: " + why);
        Print(file + ":" + std::to_string(line) + ": " + l.words[1].text + " " + path.ToString() + " = " +
              v.ToString());
    }

    void Screenshot(const Line& l) {
        Arity(l, 2, 2, "screenshot PATH");
        const std::string& path = l.words[1].text;
        PresentationBackend* backend = Application::Backend();
        // Without a back end, or when it declines, the script goes on with a log line, so the same
        // script also runs without a window. It then runs one frame fewer.
        if (!backend || !backend->RequestScreenshot(path)) {
            Log::Info("screenshot " + path + ": no window back end, no file written");
            return;
        }
        // The back end writes the frame it presents next: run it, so a script may end on a screenshot.
        Step();
    }

    void Execute(const Line& l) {
        using Handler = void (Impl::*)(const Line&);
        // Built once, on the first command. A new command needs a handler with this signature and
        // an entry here; handlers may be shared, as `pref` and `plain` do, and then look at the
        // first word.
        static const std::map<std::string, Handler> kCommands = {
            {"seed", &Impl::Seed},         {"platform", &Impl::Platform},
            {"frame-dt", &Impl::FrameDt},  {"load", &Impl::Load},
            {"wait", &Impl::WaitScaled},   {"waitreal", &Impl::WaitReal},
            {"frames", &Impl::Frames},     {"until", &Impl::Until},
            {"expect", &Impl::Expect},     {"record", &Impl::Record},
            {"pref", &Impl::WriteStore},   {"plain", &Impl::WriteStore},
            {"send", &Impl::Send},         {"tap", &Impl::Tap},
            {"press", &Impl::PressWidget}, {"release", &Impl::ReleaseWidget},
            {"app", &Impl::AppCommand},    {"key", &Impl::KeyCommand},
            {"pad", &Impl::PadCommand},    {"set", &Impl::Set},
            {"print", &Impl::PrintField},  {"screenshot", &Impl::Screenshot},
        };
        const ScriptToken& cmd = l.words[0];
        // Run skips lines without words, so the first word exists. Quoted, it is no command, even
        // if its text matches one.
        auto it = cmd.quoted ? kCommands.end() : kCommands.find(cmd.text);
        if (it == kCommands.end()) Error("unknown command \"" + cmd.text + "\"");
        (this->*(it->second))(l);
    }

    int Run(const std::string& fileName, const std::string& text) {
        file = fileName;
        frames = 0;
        // A widget left pressed by an earlier run would otherwise make `press` refuse the same
        // name in this one.
        pressed.clear();
        devices.Clear();
        std::istringstream in(text);
        std::string raw;
        int commands = 0;
        line = 0;
        try {
            while (std::getline(in, raw)) {
                // Counted before blank and comment lines are skipped, so reports give the line
                // number an editor shows, while the command count covers executed lines.
                ++line;
                // RunFile reads in binary mode, so a line that ends in CRLF still has its `\r`
                // here. Left in place, it would become part of an unclosed quoted word or of a
                // printed message.
                if (!raw.empty() && raw.back() == '\r') raw.pop_back();
                Line l;
                l.number = line;
                std::string error;
                if (!TokenizeScriptLine(raw, l.words, error)) Error(error);
                if (l.words.empty()) continue;
                Execute(l);
                ++commands;
            }
        } catch (const ScriptStop& stop) {
            // Commands that ran before the stop are not undone. The member `line` still holds the
            // line that threw, because it is advanced just when a new one is read.
            report = file + ":" + std::to_string(line) + ": " +
                     (stop.code == kFailed ? "expectation failed: " : "error: ") + stop.reason;
            Print(report);
            return stop.code;
        } catch (const std::exception& e) {
            // Nothing in a script may bring the game down; this is the driver's own fault.
            report = file + ":" + std::to_string(line) + ": error: the script driver failed on this line: " + e.what();
            Print(report);
            return kScriptError;
        }
        report = file + ": passed (" + std::to_string(commands) + " commands, " + std::to_string(frames) + " frames)";
        Print(report);
        return kPassed;
    }
};

// The engine is kept by reference, so it must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, float frameDt) : impl_(std::make_unique<Impl>(engine, frameDt)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetOutput(std::function<void(const std::string&)> out) { impl_->out = std::move(out); }

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code folderError;
    // On some platforms a folder opens as a stream and fails only when read, so it is ruled out
    // first. The error_code overloads keep these tests from throwing.
    if (std::filesystem::is_directory(path, folderError)) {
        impl_->report = path + ": error: this is a folder, not a script";
        impl_->Print(impl_->report);
        return kScriptError;
    }
    // A device or a FIFO (/dev/zero) would be read for ever; scripts are short files.
    std::error_code typeError;
    const auto status = std::filesystem::status(path, typeError);
    // A path that does not exist passes this test on purpose and gets the fuller message after the
    // open fails.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        impl_->report = path + ": error: this is not a file";
        impl_->Print(impl_->report);
        return kScriptError;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved at once, since the filesystem calls below may change errno.
        const int why = errno;
        std::error_code ec;
        const bool missing = !std::filesystem::exists(path, ec);
        std::string where;
        // The working directory is named for a relative path alone, as an absolute one does not
        // depend on it.
        if (missing && std::filesystem::path(path).is_relative())
            where = " (looked for in " + std::filesystem::current_path(ec).string() + ")";
        impl_->report =
            path + ": error: " +
            (missing ? "no such file" + where : "the script cannot be read: " + std::string(std::strerror(why)));
        impl_->Print(impl_->report);
        return kScriptError;
    }
    std::stringstream text;
    // An empty file inserts nothing and sets the fail bit on `text`, but str() still returns an
    // empty string, and Run reports a pass with 0 commands.
    text << in.rdbuf();
    return Run(path, text.str());
}

int ScriptRunner::Run(const std::string& fileName, const std::string& text) { return impl_->Run(fileName, text); }
// The reference is to the runner's own string: the next run overwrites it, and it ends with the
// runner.
const std::string& ScriptRunner::Report() const { return impl_->report; }
// Counts completed frames since the last Run began; a run that RunFile refuses before reading
// leaves the number as it was.
long ScriptRunner::FramesRun() const { return impl_->frames; }

}  // namespace sl
