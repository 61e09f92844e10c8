#pragma once

#include "platform/app/script_lexer.h"
#include "platform/input/input.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sl {

// The keyboard and the gamepad as a script drives them (`key down|up|tap NAME`,
// `pad down|up|tap BUTTON`, `pad axis AXIS VALUE`). Events go into the same input queue the window
// feeds, so the game reads them exactly as it reads a player's keys and pad.
class ScriptDevices {
public:
    using StepFrame = std::function<void()>;

    // Each runs the frames its action needs (down and up: one, tap: two, axis: one) and returns an
    // empty string, or the reason the line is wrong.
    std::string Key(const std::vector<ScriptToken>& words, const StepFrame& step);
    std::string Pad(const std::vector<ScriptToken>& words, const StepFrame& step);

    void Clear();

private:
    std::set<sl::Key> keysDown_;
    std::set<PadButton> buttonsDown_;
};

}  // namespace sl
