#pragma once

#include "platform/input/input.h"

#include <string>
#include <string_view>

namespace sl {

// The names of keys, pad buttons and pad axes as scripts and settings write them ("Space", "F11",
// "LeftShoulder", "RightTrigger"). Parsing ignores case.
const char* KeyName(Key key);
const char* PadButtonName(PadButton button);
const char* PadAxisName(PadAxis axis);

bool ParseKeyName(std::string_view name, Key& out);
bool ParsePadButtonName(std::string_view name, PadButton& out);
bool ParsePadAxisName(std::string_view name, PadAxis& out);

// Every name of one kind, comma-separated, for messages that list what may be written.
std::string KeyNameList();
std::string PadButtonNameList();
std::string PadAxisNameList();

}  // namespace sl
