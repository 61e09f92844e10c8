/*
 * Carries out a script's key and pad commands by pushing input and running frames. The words are
 * checked first; then a shared template, or the axis function, changes the input and steps a frame
 * so that the game can react before the next command. Sets of held keys and buttons last from one
 * command to the next and expose contradictory ones. An empty string means success, other results
 * are the error message.
 */
#include "platform/app/script_devices.h"

#include "platform/input/input_names.h"

namespace sl {
namespace {

enum class Action { Down, Up, Tap };

bool ParseAction(const ScriptToken& word, Action& out) {
    // A quoted word is plain text and does not count as an action, even if it reads down.
    if (word.quoted) return false;
    if (word.text == "down")
        out = Action::Down;
    else if (word.text == "up")
        out = Action::Up;
    else if (word.text == "tap")
        out = Action::Tap;
    else
        return false;
    return true;
}

// Presses, releases or taps one key or button; `down` remembers what the script holds.
template <class Button, class Push>
std::string Act(const std::string& cmd, const std::string& name, Action action, Button b, std::set<Button>& down,
                const Push& push, const ScriptDevices::StepFrame& step) {
    const bool held = down.count(b) > 0;
    // A tap includes a press, so it is refused as well while the key or button is held.
    if (action != Action::Up && held) return cmd + ": " + name + " is already down";
    if (action == Action::Up && !held) return cmd + ": " + name + " is not down";
    // Down and up take one frame. A tap runs through both blocks and takes two, one pressed and
    // one released, and is not entered in `down`.
    if (action != Action::Up) {
        push(b, true);
        if (action == Action::Down) down.insert(b);
        step();
    }
    if (action != Action::Down) {
        push(b, false);
        down.erase(b);
        step();
    }
    return {};
}

std::string MovePadAxis(const std::vector<ScriptToken>& words, const ScriptDevices::StepFrame& step) {
    if (words.size() != 4) return "usage: pad axis AXIS VALUE";
    sl::PadAxis axis = sl::PadAxis::LeftX;
    if (!ParsePadAxisName(words[2].text, axis))
        return "pad axis: there is no axis \"" + words[2].text + "\" (axes: " + PadAxisNameList() + ")";
    const bool trigger = axis == sl::PadAxis::LeftTrigger || axis == sl::PadAxis::RightTrigger;
    double v = 0;
    // Triggers rest at 0 and go to 1, sticks go from -1 to 1: -0.5 is valid for LeftX but refused
    // for LeftTrigger.
    if (words[3].quoted || !ParseScriptFloat(words[3].text, v) || v < (trigger ? 0.0 : -1.0) || v > 1.0)
        return "pad axis: \"" + words[3].text + "\" is not a position " + (trigger ? "from 0 to 1" : "from -1 to 1");
    // Comes after the checks, so a command with a mistake does not connect a pad.
    Input::SetPadConnected(true);
    Input::SetPadAxis(axis, static_cast<float>(v));
    step();
    return {};
}

}  // namespace

std::string ScriptDevices::Key(const std::vector<ScriptToken>& words, const StepFrame& step) {
    Action action = Action::Tap;
    if (words.size() != 3 || !ParseAction(words[1], action)) return "usage: key down|up|tap NAME";
    // The sl:: is needed because inside this class plain Key means the method.
    sl::Key key = sl::Key::Unknown;
    if (!ParseKeyName(words[2].text, key))
        return "key: there is no key \"" + words[2].text + "\" (keys: " + KeyNameList() + ")";
    return Act("key " + words[1].text, KeyName(key), action, key, keysDown_, &Input::PushKey, step);
}

std::string ScriptDevices::Pad(const std::vector<ScriptToken>& words, const StepFrame& step) {
    // Handled before the word count is checked, because an axis command has four words and the
    // button commands three.
    if (words.size() >= 2 && !words[1].quoted && words[1].text == "axis") return MovePadAxis(words, step);
    Action action = Action::Tap;
    if (words.size() != 3 || !ParseAction(words[1], action))
        return "usage: pad down|up|tap BUTTON, or pad axis AXIS VALUE";
    PadButton button = PadButton::A;
    if (!ParsePadButtonName(words[2].text, button))
        return "pad: there is no button \"" + words[2].text + "\" (buttons: " + PadButtonNameList() + ")";
    Input::SetPadConnected(true);
    return Act("pad " + words[1].text, PadButtonName(button), action, button, buttonsDown_, &Input::PushPadButton,
               step);
}

// Only forgets what the script holds: no release is pushed and no frame is run.
void ScriptDevices::Clear() {
    keysDown_.clear();
    buttonsDown_.clear();
}

}  // namespace sl
